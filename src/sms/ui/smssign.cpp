/*
 * A label that polls the database and shows two kinds of text: counts replaced by a newer reading,
 * and failure notices that pile up until a click. refresh() fills m_counts and m_failures, and
 * render() turns both into the text, the tooltip and the visibility. A click clears the notices
 * and renders again without reading the database.
 */
#include "sms/ui/smssign.h"

#include "data/database.h"
#include "data/sql.h"
#include "sms/inbox.h"
#include "sms/outbox.h"

#include <QDebug>

namespace {

const int refreshMs = 3000;

} // namespace

SmsSign::SmsSign(Database& db, QWidget* parent) : QLabel(parent), m_db(db)
{
    setObjectName(QStringLiteral("LabelSms"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QStringLiteral("QLabel { color: #ffd400; background: rgba(0, 0, 0, 150); border-radius: 4px;"
                       " padding: 3px; }"));
    m_timer.setInterval(refreshMs);
    // The window is tested, not the label: render() hides the label when there is nothing to say,
    // and a test of the label itself would then end the polling for good.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (window()->isVisible())
            refresh();
    });
    m_timer.start();
    render();
}

void SmsSign::refresh()
{
    if (!m_db.isOpen())
        return;
    try {
        Outbox outbox(m_db.handle());
        const SmsCounts counts = outbox.counts();
        QStringList parts;
        if (counts.waiting > 0)
            parts << QStringLiteral("%1 پیامک در صف").arg(counts.waiting);
        if (counts.failed > 0)
            parts << QStringLiteral("%1 پیامک ناموفق").arg(counts.failed);
        // Texts customers sent that no answer took care of wait for the staff.
        const int unread = Inbox(m_db.handle()).unseenKept();
        if (unread > 0)
            parts << QStringLiteral("%1 پیامک خوانده نشده از مشتریان").arg(unread);
        // Assigned only after all three counts are read, so an error among them leaves the
        // previous counts showing.
        m_counts = parts.join(QStringLiteral("\n"));
        for (const SmsRecord& failed : outbox.takeUntoldFailures()) {
            const QString job =
                failed.jobCode.isEmpty() ? QString() : QStringLiteral(" (کار %1)").arg(failed.jobCode);
            // Appended, since a failure is handed over once and must outlast later readings.
            m_failures << QStringLiteral("پیامک به %1%2 ارسال نشد").arg(failed.phone, job);
        }
    } catch (const DbError& error) {
        qWarning() << "sms sign:" << error.what();
    }
    render();
}

void SmsSign::render()
{
    QStringList lines = m_failures;
    if (!m_counts.isEmpty())
        lines << m_counts;
    setText(lines.join(QStringLiteral("\n")));
    setToolTip(m_failures.isEmpty() ? QString() : QStringLiteral("برای بستن این پیام کلیک کنید"));
    setVisible(!lines.isEmpty());
}

void SmsSign::mousePressEvent(QMouseEvent* event)
{
    m_failures.clear();
    render();
    QLabel::mousePressEvent(event);
}
