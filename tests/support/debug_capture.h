// Captures the debugger texts sent while it lives.
#pragma once

#include <string>
#include <vector>

#include "errors.h"

class DebugCapture {
public:
    DebugCapture() {
        // The sink keeps this object's address, so the destructor clears it before the capture
        // goes away.
        set_debug_sink([this](const std::string& t) { texts.push_back(t); });
    }
    ~DebugCapture() { set_debug_sink(nullptr); }
    // Concatenates the texts in arrival order with no separator added; empty when nothing was
    // sent.
    std::string joined() const {
        std::string s;
        for (const auto& t : texts) s += t;
        return s;
    }
    std::vector<std::string> texts;
};
