#include "app/startup/screenfont.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>

void applyScreenFont(QApplication& app)
{
    QString family;
    for (const char* path : {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                             "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QLatin1String(path));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qWarning() << "screen font not available:" << path;
        else if (family.isEmpty())
            family = families.first();
    }
    if (family.isEmpty())
        return;
    QFont font(family);
    font.setPointSize(10);
    app.setFont(font);
}
