#pragma once

#include <memory>

// Switches the keyboard layout by the kind of field entered: Persian for
// Persian text, US English for user names and passwords.
namespace keyboard {

enum class Layout { Persian, English };

class Switcher
{
public:
    virtual ~Switcher() = default;
    virtual void activate(Layout layout) = 0;
};

// The switcher the fields use; on X11 it locks the XKB group of the layout,
// elsewhere it does nothing. Tests install a recording one.
Switcher& current();
void install(std::unique_ptr<Switcher> switcher);

void activate(Layout layout);

} // namespace keyboard
