// Every widget test needs one QApplication; it runs on the offscreen platform, so no display is
// needed.
#include <memory>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class CQtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "desktopviews";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

const testing::Environment* const g_qtEnvironment =
    testing::AddGlobalTestEnvironment(new CQtEnvironment);

} // namespace
