// The teller application's menu bar as tellerctl's :menus line prints it:
// one JSON object, {"menus":[...]}, each menu of the bar with its text, its
// identifier in the menu map (its place in the bar, from 1) and its items.
// A command item is {"id":N,"text":"...","checked":false}, a separator
// {"separator":true}, a popup {"text":"...","items":[...]}. Texts are shown
// byte for byte (JsonBytes): they may come from a site's host database.
#pragma once

#include <string>

namespace plat {
class Menu;
}

namespace tellerctl {

std::string MenuBarJson(const plat::Menu& bar);

}  // namespace tellerctl
