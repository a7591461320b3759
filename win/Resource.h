#pragma once

// Shared by pzellaro.rc and the window: the commands of the hidden menu's shortcuts.
#define IDM_MP1 101 /* "Ende", Esc */
#define IDM_MP2 102 /* "Return", Enter */
