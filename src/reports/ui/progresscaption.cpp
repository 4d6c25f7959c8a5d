#include "reports/ui/progresscaption.h"

#include <QCoreApplication>
#include <QWidget>

void showProgress(QWidget* window, const QString& prefix, int done, int total, int every)
{
    if (!window || (done % every != 0 && done != total && done != 1))
        return;
    window->setWindowTitle(prefix + QString::number(done) + QLatin1Char('/') + QString::number(total));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
