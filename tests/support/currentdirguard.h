#pragma once
// Restores the current directory when a test that changed it ends, also when
// an assertion ends the test early, so that later tests find the program's
// files where they expect them.

#include <QDir>
#include <QString>

namespace corvane::testing {

class CurrentDirGuard {
public:
    CurrentDirGuard() : m_saved(QDir::currentPath()) {}
    ~CurrentDirGuard() { QDir::setCurrent(m_saved); }
    CurrentDirGuard(const CurrentDirGuard &) = delete;
    CurrentDirGuard &operator=(const CurrentDirGuard &) = delete;

private:
    QString m_saved;
};

}  // namespace corvane::testing
