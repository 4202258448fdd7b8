#pragma once
// Answers a modal window from a timer once it is up: the caller opens it right after.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace dz::test {

inline void WhenModal(std::function<void(QWidget*)> act) {
    auto poll = std::make_shared<std::function<void()>>();
    // The timer holds the only strong reference; the function refers to itself weakly.
    std::weak_ptr<std::function<void()>> weak = poll;
    *poll = [act, weak] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible())
            act(w);
        else if (auto p = weak.lock())
            QTimer::singleShot(10, [p] { (*p)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

} // namespace dz::test
