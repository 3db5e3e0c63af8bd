// The one boundary between Qt and the program's handlers: nothing thrown by
// a handler may unwind through Qt's event code, so whatever escapes is caught
// here and shown in the error box, and the event loop goes on.
#pragma once

#include <QObject>
#include <QWidget>

#include <utility>

namespace Window {

// Shows the exception being handled in the error box that `owner` (the
// window whose action failed; nullptr for none) owns: the program's own with
// its message, anything else as an error with an empty message. Call only
// from a catch.
void ShowCurrentException(QWidget* owner) noexcept;

template <class Action> void RunGuarded(QWidget* owner, Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
    } catch (...) {
        ShowCurrentException(owner);
    }
}

// Connects a signal to a handler of the form that takes the sender, through
// the guard; a failure's box belongs to the form. The form is the context
// object: the connection dies with it.
template <class Sender, class Signal, class Form>
void ConnectHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)(QObject*)) {
    QObject::connect(sender, signal, form, [sender, form, handler] {
        RunGuarded(form, [&] { (form->*handler)(sender); });
    });
}

} // namespace Window
