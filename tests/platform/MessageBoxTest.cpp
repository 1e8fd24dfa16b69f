#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CNonInteractiveMessageBox.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "platform/messagebox/CTerminalMessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A temporary FILE* holding `input`, read back as text afterwards.
class CMemoryFile {
public:
    explicit CMemoryFile(const std::string& input = "") : m_file(std::tmpfile()) {
        std::fputs(input.c_str(), m_file);
        std::rewind(m_file);
    }
    ~CMemoryFile() { std::fclose(m_file); }
    std::FILE* Get() const { return m_file; }
    std::string Text() const {
        std::rewind(m_file);
        std::string text;
        for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file)) {
            text += static_cast<char>(c);
        }
        return text;
    }

private:
    std::FILE* m_file;
};

TEST(MessageBoxTest, ScriptedBackendAnswersQuestionsFromItsQueue) {
    auto scripted = std::make_shared<CScriptedMessageBox>();
    auto& service = CMessageBoxService::Instance();
    const auto before = service.InstallBackend(scripted);
    scripted->QueueAnswer(true);
    ShowMessageBox("first");
    EXPECT_TRUE(AskYesNo("second?"));
    EXPECT_FALSE(AskYesNo("third?"));
    service.InstallBackend(before);

    EXPECT_EQ(scripted->Texts(), (std::vector<std::string>{"first", "second?", "third?"}));
    EXPECT_EQ(scripted->Shown()[1].kind, EMessageBoxKind::YesNo);
    EXPECT_EQ(scripted->UnansweredQuestions(), 1u);
}

TEST(MessageBoxTest, NonInteractiveBackendPrintsOneLineAndDeclines) {
    CMemoryFile out;
    CNonInteractiveMessageBox backend(out.Get());
    EXPECT_EQ(backend.Show(EMessageBoxKind::Ok, "Saved"), EMessageBoxAnswer::Ok);
    EXPECT_EQ(backend.Show(EMessageBoxKind::YesNo, "A file\r\n\r\nClick No\nto skip"),
              EMessageBoxAnswer::No);
    EXPECT_EQ(out.Text(), "orvane: message: Saved\norvane: message: A file Click No to skip\n");
}

// A PC file's name in a message (ESC ] 0 ; sets the terminal's title, ESC [ 2 J clears it)
// reaches the terminal escaped, as every other outside text does.
TEST(MessageBoxTest, TerminalBackendsEscapeControlCharacters) {
    const std::string text = "/pc/a\x1b]0;owned\x07"
                             "b\x1b[2J.txt cannot be installed.\r\nRename it.";
    CMemoryFile oneLine;
    CNonInteractiveMessageBox(oneLine.Get()).Show(EMessageBoxKind::Ok, text);
    EXPECT_EQ(oneLine.Text(), "orvane: message: /pc/a\\x1b]0;owned\\x07b\\x1b[2J.txt cannot be "
                              "installed. Rename it.\n");
    CMemoryFile in("\n");
    CMemoryFile asked;
    CTerminalMessageBox(in.Get(), asked.Get()).Show(EMessageBoxKind::Ok, text);
    EXPECT_EQ(asked.Text(),
              "/pc/a\\x1b]0;owned\\x07b\\x1b[2J.txt cannot be installed.\nRename it.\n[Enter] ");
}

TEST(MessageBoxTest, InteractiveBackendsStepAsideWhenNonInteractive) {
    const char* old = std::getenv("ORVANE_NONINTERACTIVE");
    const std::string saved = old != nullptr ? old : "";
    auto& service = CMessageBoxService::Instance();
    auto interactive = std::make_shared<CScriptedMessageBox>();
    interactive->QueueAnswer(true);

    ::setenv("ORVANE_NONINTERACTIVE", "1", 1);
    service.InstallInteractiveBackend(interactive);
    EXPECT_FALSE(AskYesNo("Would you like to choose another user?"));
    EXPECT_TRUE(interactive->Texts().empty());

    ::setenv("ORVANE_NONINTERACTIVE", "0", 1);
    service.InstallInteractiveBackend(interactive);
    EXPECT_TRUE(AskYesNo("Would you like to choose another user?"));
    EXPECT_EQ(interactive->Texts().size(), 1u);

    service.InstallBackend(nullptr);
    ::setenv("ORVANE_NONINTERACTIVE", saved.c_str(), 1);
}

struct TerminalCase {
    EMessageBoxKind kind;
    const char* input;
    EMessageBoxAnswer answer;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << (c.kind == EMessageBoxKind::Ok ? "OK box" : "Yes/No box") << " input of "
         << std::string(c.input).size() << " bytes";
}

class TerminalMessageBoxTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalMessageBoxTest, ReadsTheAnswer) {
    const TerminalCase& c = GetParam();
    CMemoryFile in(c.input);
    CMemoryFile out;
    CTerminalMessageBox backend(in.Get(), out.Get());
    EXPECT_EQ(backend.Show(c.kind, "Question"), c.answer);
    EXPECT_EQ(out.Text().rfind("Question\n", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TerminalMessageBoxTest,
    ::testing::Values(TerminalCase{EMessageBoxKind::Ok, "\n", EMessageBoxAnswer::Ok},
                      TerminalCase{EMessageBoxKind::Ok, "", EMessageBoxAnswer::Ok},
                      TerminalCase{EMessageBoxKind::YesNo, "YES\n", EMessageBoxAnswer::Yes},
                      TerminalCase{EMessageBoxKind::YesNo, "maybe\nn\n", EMessageBoxAnswer::No},
                      TerminalCase{EMessageBoxKind::YesNo, "what\ny", EMessageBoxAnswer::Yes},
                      TerminalCase{EMessageBoxKind::YesNo, "", EMessageBoxAnswer::No}));

} // namespace
