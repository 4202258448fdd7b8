#pragma once
// Answering modal windows: a modal window runs its own event loop, so the test arranges the
// answer before it opens the window. The answer runs once the window is up and visible; an
// answer still waiting when its test ends never reaches a window of a later test.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace dz::test {

// Bumped at the start of every test (TestMain registers the listener below).
inline int modalGeneration = 0;

class ModalGenerationListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ++modalGeneration; }
};

// Runs `answer` on the next modal window once it is visible; gives up after about three seconds.
inline void AnswerNextModal(std::function<void(QWidget*)> answer) {
    // The pending timer holds the only strong reference, so the chain frees itself when it ends.
    auto attempt = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> weak = attempt;
    *attempt = [answer, weak, generation = modalGeneration](int left) {
        if (generation != modalGeneration) return;
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
            answer(w);
            return;
        }
        if (auto self = weak.lock(); self && left > 0) QTimer::singleShot(10, [self, left] { (*self)(left - 1); });
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(300); });
}

// The same for a modal window of class D; the test fails when the window is of another class.
template <class D> void AnswerNextModal(std::function<void(D&)> answer) {
    AnswerNextModal([answer](QWidget* w) {
        auto* d = qobject_cast<D*>(w);
        ASSERT_NE(d, nullptr) << "the modal window is a " << w->metaObject()->className();
        answer(*d);
    });
}

} // namespace dz::test
