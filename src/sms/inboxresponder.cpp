#include "sms/inboxresponder.h"

#include "core/phonekey.h"
#include "data/shopsettings.h"
#include "data/sql.h"
#include "sms/outbox.h"
#include "sms/statusreply.h"

#include <QDebug>
#include <QSqlQuery>

namespace {

struct AskedJob
{
    QString id;
    statusreply::JobStanding standing;
    QStringList phoneKeys; // the job's phone and its account customer's mobile
};

std::optional<AskedJob> findJob(const QSqlDatabase& db, qint64 code)
{
    QSqlQuery q = runSql(db,
                         QStringLiteral("select id, code, phone, tamirkar_name, status, date_tamir, mandeh,"
                                        " date_tahvil from TableTamirat where code = :code order by id"),
                         {{"code", code}});
    if (!q.next())
        return std::nullopt;
    AskedJob job;
    job.id = columnText(q, QStringLiteral("id"));
    job.standing = {columnText(q, QStringLiteral("code")), columnText(q, QStringLiteral("status")),
                    columnText(q, QStringLiteral("date_tamir")), columnText(q, QStringLiteral("date_tahvil")),
                    columnInt(q, QStringLiteral("mandeh"))};
    job.phoneKeys << phoneKey(columnText(q, QStringLiteral("phone")));
    const QString account = columnText(q, QStringLiteral("tamirkar_name"));
    if (!account.isEmpty()) {
        job.phoneKeys << phoneKey(
            scalar(db, QStringLiteral("select phone1 from TableTamirkar where name = :name order by id"),
                   {{"name", account}})
                .toString());
    }
    job.phoneKeys.removeAll(QString());
    return job;
}

} // namespace

int InboxResponder::handleNew(const ReceivedAt& now)
{
    Inbox inbox(m_db);
    const QList<ReceivedText> texts = inbox.unhandled();
    if (texts.isEmpty())
        return 0;
    const bool answering = inbox.answering();
    int answered = 0;
    for (const ReceivedText& text : texts)
        answered += handle(text, answering, now) == InboxState::Answered ? 1 : 0;
    return answered;
}

InboxState InboxResponder::handle(const ReceivedText& text, bool answering, const ReceivedAt& now)
{
    Inbox inbox(m_db);
    const auto settle = [&](InboxState state, const QString& code = QString()) {
        inbox.settle(text.id, state, code);
        return state;
    };
    if (text.automatic)
        return settle(InboxState::Automatic);
    const std::optional<qint64> code = statusreply::jobCodeIn(text.body);
    if (!answering || !code)
        return settle(InboxState::Kept);
    const QString codeText = QString::number(*code);
    const std::optional<AskedJob> job = findJob(m_db, *code);
    if (!job)
        return settle(InboxState::NoJob, codeText);
    if (!job->phoneKeys.contains(text.senderKey)) {
        qInfo() << "sms: job" << codeText << "asked about from a number not its own:" << text.sender;
        return settle(InboxState::Stranger, codeText);
    }
    if (inbox.answersSince(text.senderKey, now.utc.addSecs(-3600)) >= answersPerHour)
        return settle(InboxState::Limited, codeText);
    const std::optional<ShopSettings> settings = loadShopSettings(m_db);
    const SmsDraft answer{m_fiscalYear,
                          job->id,
                          codeText,
                          SmsStep::answer,
                          text.sender,
                          statusreply::replyText(job->standing, settings ? settings->company : QString()),
                          QString(),
                          now.solarDate,
                          now.time};
    Transaction tx(m_db);
    const qint64 answerId = Outbox(m_db).add(answer);
    if (!inbox.settle(text.id, InboxState::Answered, codeText, answerId))
        return InboxState::New; // handled meanwhile; the answer is rolled back
    tx.commit();
    return InboxState::Answered;
}
