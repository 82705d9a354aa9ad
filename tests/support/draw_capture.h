// Records the drawing calls made while it lives, with a short text form of each.
#pragma once

#include <string>
#include <vector>

#include "gfx.h"

class DrawCapture {
public:
    DrawCapture() { set_draw_recorder(&calls); }
    ~DrawCapture() { set_draw_recorder(nullptr); }

    // "S<sprite>:<frame>@x,y", "P@x,y" (pixel colours are random, so left out),
    // "L x1,y1-x2,y2#colour", "V x,y,w,h".
    static std::string text(const DrawCall& c) {
        auto n = [](int v) { return std::to_string(v); };
        switch (c.kind) {
        case DrawCall::Sprite: return "S" + n(c.a) + ":" + n(c.b) + "@" + n(c.c) + "," + n(c.d);
        case DrawCall::Pixel: return "P@" + n(c.a) + "," + n(c.b);
        case DrawCall::Line:
            return "L " + n(c.a) + "," + n(c.b) + "-" + n(c.c) + "," + n(c.d) + "#" + n(c.e);
        case DrawCall::Viewport: return "V " + n(c.a) + "," + n(c.b) + "," + n(c.c) + "," + n(c.d);
        case DrawCall::Text: return "T " + c.text;
        }
        return "?";
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const DrawCall& c : calls) out.push_back(text(c));
        return out;
    }
    // Positions of the sprite calls of one sprite slot, in order.
    std::vector<DrawCall> sprites(int slot) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.kind == DrawCall::Sprite && c.a == slot) out.push_back(c);
        return out;
    }
    void clear() { calls.clear(); }

    std::vector<DrawCall> calls;
};
