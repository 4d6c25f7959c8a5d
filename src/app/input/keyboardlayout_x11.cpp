#include "app/input/keyboardlayout.h"

#ifdef NURVEX_HAVE_XKB

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status) clash with Qt names, so it comes last.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace keyboard {
namespace {

// Layouts are read again at each switch, so a layout added during the run is found.
class XkbSwitcher final : public Switcher
{
public:
    explicit XkbSwitcher(Display* display) : m_display(display) {}

    void activate(Layout layout) override
    {
        if (const auto group = groupOf(layoutList(rulesNames()), layout)) {
            XkbLockGroup(m_display, XkbUseCoreKbd, unsigned(*group));
            XFlush(m_display);
        }
    }

private:
    QByteArray rulesNames() const
    {
        const Atom property = XInternAtom(m_display, "_XKB_RULES_NAMES", True);
        if (property == None)
            return {};
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), property, 0, 1024, False, XA_STRING,
                               &type, &format, &items, &remaining, &data) != Success ||
            !data)
            return {};
        const QByteArray value(reinterpret_cast<const char*>(data), int(items));
        XFree(data);
        return format == 8 ? value : QByteArray();
    }

    Display* m_display;
};

} // namespace

std::unique_ptr<Switcher> platformSwitcher()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return nullptr;
    return std::make_unique<XkbSwitcher>(x11->display());
}

} // namespace keyboard

#else

namespace keyboard {

std::unique_ptr<Switcher> platformSwitcher()
{
    return nullptr;
}

} // namespace keyboard

#endif
