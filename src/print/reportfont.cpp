#include "print/reportfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace report {

QString fontFamily()
{
    static const QString family = [] {
        const QString folder = QStringLiteral("/usr/share/fonts/truetype/noto/");
        QString registered;
        for (const char* file : {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(folder + QLatin1String(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                registered = families.first();
        }
        // Without the file the system's own fallback still shapes Persian.
        return registered.isEmpty() ? QStringLiteral("Noto Sans Arabic") : registered;
    }();
    return family;
}

QFont font(double pixelSize, bool bold)
{
    QFont result(fontFamily());
    result.setPixelSize(qMax(1, qRound(pixelSize)));
    result.setBold(bold);
    result.setStyleStrategy(QFont::PreferAntialias);
    // Outline metrics: a printer, the PDF and the screen place every glyph alike.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

} // namespace report
