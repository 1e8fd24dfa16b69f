#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>

// The requests handed to the program: from its own command line and from later starts of it
// (one program, one window). Each brings the main window to the front and installs its files.
// A request waits until the window is up and none of its dialogs or menus is open (the
// question of an install under way, say), then reaches the window in the order they came.
// GUI thread only.
class CHandedFiles : public QObject {
    Q_OBJECT

public:
    using Target = std::function<void(const std::vector<std::string>& files)>;

    explicit CHandedFiles(QObject* parent = nullptr);

    void Add(std::vector<std::string> files);
    // Where the requests go; until one is set they wait.
    void SetTarget(Target target);
    std::size_t WaitingCount() const { return m_waiting.size(); }

private:
    void HandOnWhenFree();

    Target m_target;
    std::vector<std::vector<std::string>> m_waiting;
    bool m_bScheduled = false;
};
