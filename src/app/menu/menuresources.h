#pragma once

// The pictures of the strips and dialogs live in the program library, whose
// resources the linker keeps only when something asks for them: every screen
// that shows one calls this first.
void loadMenuPictures();
