#pragma once

#include <QDialog>
#include <QUrl>

struct AppContext;
class QLabel;

// The about screen: product name, version and the maker's details from the
// program's configuration over a picture, and the folder the shop's data is in. A click anywhere closes it,
// except on the web link, which opens the maker's page in the system browser.
class AboutScreen : public QDialog
{
    Q_OBJECT
public:
    explicit AboutScreen(AppContext& ctx, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addCaption(const QString& name, const QString& text, int pointSize, int top);
    void openWebPage();

    AppContext& m_ctx;
    QLabel* m_version;
    QLabel* m_dataFolder;
    QLabel* m_web;
    QUrl m_webAddress;
};
