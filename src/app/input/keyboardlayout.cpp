#include "app/input/keyboardlayout.h"

#include <QStringList>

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

QString layoutList(const QByteArray& rulesNames)
{
    const QList<QByteArray> parts = rulesNames.split('\0');
    return parts.size() > 2 ? QString::fromLatin1(parts.at(2)) : QString();
}

std::optional<int> groupOf(const QString& layouts, Layout layout)
{
    const QString wanted = layout == Layout::Persian ? QStringLiteral("ir") : QStringLiteral("us");
    const QStringList names = layouts.split(QLatin1Char(','));
    for (int group = 0; group < names.size(); ++group)
        if (names.at(group).trimmed() == wanted)
            return group;
    return std::nullopt;
}

} // namespace keyboard
