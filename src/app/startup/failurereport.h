#pragma once

#include <QApplication>
#include <QString>

class Messages;

// What becomes of a failure that no screen caught: it always goes to the
// log; the user sees it only when the marker file asks for visible failures.
class FailureReport
{
public:
    static constexpr const char* kMarkerFile = "quorvel.txt";

    FailureReport(Messages& messages, bool visible) : m_messages(messages), m_visible(visible) {}
    // Visible when the marker file lies in `dataRoot`.
    static bool visibleIn(const QString& dataRoot);

    void report(const QString& what);

private:
    Messages& m_messages;
    bool m_visible;
};

// The application object: a failure escaping an event handler ends that
// handler's action, is reported, and the program goes on.
class NurvexApplication final : public QApplication
{
    Q_OBJECT
public:
    NurvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    void setFailureReport(FailureReport* report) { m_report = report; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    FailureReport* m_report = nullptr;
};
