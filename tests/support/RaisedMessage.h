#pragma once
// The message of the exception an action is expected to raise.

#include <gtest/gtest.h>
#include <string>

template <typename Error, typename Action>
std::string RaisedMessage(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return error.Message();
    }
    ADD_FAILURE() << "no error raised";
    return {};
}
