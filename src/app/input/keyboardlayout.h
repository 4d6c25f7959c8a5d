#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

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

// The switcher of the running platform: under X11 one that locks the XKB group
// of the layout, elsewhere none (nullptr).
std::unique_ptr<Switcher> platformSwitcher();

// The layout list ("us,ir") of an X root window's _XKB_RULES_NAMES property,
// whose value is rules, model, layouts, variants and options, each ended by a NUL.
QString layoutList(const QByteArray& rulesNames);

// The group index of `layout` in such a list: "ir" is Persian, "us" US English;
// nullopt when the user has no such layout.
std::optional<int> groupOf(const QString& layouts, Layout layout);

} // namespace keyboard
