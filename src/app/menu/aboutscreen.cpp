/*
 * Shows a frameless, fixed-size picture with captions laid over it at set heights. The constructor
 * fills what comes from the configuration, while the version and the place of the data are read
 * from the shared state and the database at each showing. Mouse releases take two paths: those on
 * the web caption are caught by an event filter and go to openWebPage, and a left release that
 * reaches the dialog closes it. The address is checked once, in the constructor, and an empty
 * m_webAddress afterwards means there is nothing to open.
 */
#include "app/menu/aboutscreen.h"

#include "app/appcontext.h"
#include "app/menu/menuresources.h"
#include "app/programconfig.h"
#include "core/bidi.h"
#include "data/database.h"
#include "data/dataroot.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {

// Only a web page may be opened from the configuration, never a local file or program.
QUrl webAddress(const QString& configured)
{
    // fromUserInput completes what was typed: a bare host name gets http, while a path to a local
    // file gets the file scheme and is refused below. An empty setting gives an empty address.
    const QUrl url = QUrl::fromUserInput(configured);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return web && url.isValid() ? url : QUrl();
}

} // namespace

AboutScreen::AboutScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ctx(ctx)
{
    loadMenuPictures();
    setObjectName(QStringLiteral("Formabout"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_TranslucentBackground);
    // The size must be set before the first addCaption, which works out the label's width from the
    // dialog's.
    setFixedSize(421, 250);

    addCaption(QStringLiteral("Label1"), QStringLiteral("Nurvex"), 26, 58);
    // Created empty, like m_dataFolder below; showEvent writes the text of both.
    m_version = addCaption(QStringLiteral("Label2"), QString(), 11, 108);
    const QString credit = ctx.config.value(QStringLiteral("About/Credit"));
    const QString web = ctx.config.value(QStringLiteral("About/Web"));
    const QString phone = ctx.config.value(QStringLiteral("About/Phone"));
    addCaption(QStringLiteral("Label3"), credit, 10, 146)->setVisible(!credit.isEmpty());
    m_web = addCaption(QStringLiteral("Label4"), bidi::leftToRight(web), 10, 174);
    m_webAddress = webAddress(web);
    // Visibility follows the configured text and not the checked address, so a text that
    // webAddress refuses still shows, as a plain caption without the link's look.
    m_web->setVisible(!web.isEmpty());
    if (!m_webAddress.isEmpty()) {
        m_web->setCursor(Qt::PointingHandCursor);
        m_web->setStyleSheet(QStringLiteral("color: #ffe45c; text-decoration: underline;"));
    }
    QLabel* phoneLabel = addCaption(QStringLiteral("Label5"), bidi::leftToRight(phone), 10, 202);
    phoneLabel->setVisible(!phone.isEmpty());
    // The number can be selected and copied; a click on it does not close the screen.
    phoneLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The dialog watches the label itself, so no label subclass is needed for one clickable
    // caption.
    m_web->installEventFilter(this);
    // Which folder to back up or move is the first thing support asks; it can be copied.
    m_dataFolder = addCaption(QStringLiteral("Label6"), QString(), 8, 226);
    m_dataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QLabel* AboutScreen::addCaption(const QString& name, const QString& text, int pointSize, int top)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #ffd600;"));
    // Leaves 24 pixels free on each side: with the dialog 421 wide, a caption is 373 wide and its
    // text is centred in that.
    label->setGeometry(24, top, width() - 48, QFontMetrics(font).height() + 6);
    return label;
}

void AboutScreen::showEvent(QShowEvent* event)
{
    m_version->setText(QStringLiteral("نسخه ") + bidi::leftToRight(m_ctx.state.ProgramVersion));
    // The engine and where its data is: a folder of files, or a server several counters share.
    const bool onServer = m_ctx.db.onServer();
    const QString place = onServer ? m_ctx.db.server().display()
                                   : QDir::toNativeSeparators(dataRootOf(m_ctx.state.CommonDbPath));
    const QString engine = onServer ? QStringLiteral("PostgreSQL: ") : QStringLiteral("SQLite: ");
    const QString caption = onServer ? QStringLiteral("سرور اطلاعات: ") : QStringLiteral("پوشه اطلاعات: ");
    m_dataFolder->setToolTip(place);
    const QFontMetrics metrics = m_dataFolder->fontMetrics();
    // The width left for the place once the caption, the engine and 8 spare pixels are taken off:
    // if those two need 133 of the 373 pixels, 232 remain. A longer place loses its middle,
    // keeping the drive and the last folder readable, and the tooltip has it whole.
    const int room = m_dataFolder->width() - metrics.horizontalAdvance(caption + engine) - 8;
    m_dataFolder->setText(caption +
                          bidi::leftToRight(engine + metrics.elidedText(place, Qt::ElideMiddle, room)));
    QScreen* where = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    QRect area(QPoint(0, 0), size());
    // Centred on the screen of the parent, or on the primary one without a parent, within the area
    // that taskbars leave free.
    area.moveCenter(where->availableGeometry().center());
    move(area.topLeft());
    QDialog::showEvent(event);
}

void AboutScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The window's own background is translucent, so where the picture is transparent the desktop
    // shows through.
    QSvgRenderer(QStringLiteral(":/menu/icons/aboutback.svg")).render(&painter, rect());
}

void AboutScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

bool AboutScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_web && event->type() == QEvent::MouseButtonRelease) {
        openWebPage();
        // Returning true ends the event here; passed on, the release could reach the dialog and
        // close it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutScreen::openWebPage()
{
    if (!m_webAddress.isEmpty())
        QDesktopServices::openUrl(m_webAddress);
}
