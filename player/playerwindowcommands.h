#pragma once

namespace kovra {

class PlayerCommands;
class PlayerWindow;

// The player window's command table: every command's text, key, state and
// handler, in the order of the window's menu. A new command is one more
// line here.
class PlayerWindowCommands {
public:
    static void add(PlayerWindow &window, PlayerCommands &commands);
};

} // namespace kovra
