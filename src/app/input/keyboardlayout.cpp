#include "app/input/keyboardlayout.h"

namespace keyboard {
namespace {

class NoSwitch final : public Switcher
{
public:
    void activate(Layout) override {}
};

std::unique_ptr<Switcher>& slot()
{
    static std::unique_ptr<Switcher> instance = std::make_unique<NoSwitch>();
    return instance;
}

} // namespace

Switcher& current()
{
    return *slot();
}

void install(std::unique_ptr<Switcher> switcher)
{
    slot() = switcher ? std::move(switcher) : std::make_unique<NoSwitch>();
}

void activate(Layout layout)
{
    current().activate(layout);
}

} // namespace keyboard
