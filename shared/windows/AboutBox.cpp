#include "shared/windows/AboutBox.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/sys/Launcher.h"
#include "platform/ui/Widgets.h"

namespace korvana {
namespace {


// The program picture: a landscape in a frame, drawn so that no image file has to travel along.
QPixmap ProgramPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF frame(size * 0.06, size * 0.14, size * 0.88, size * 0.72);
  QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
  sky.setColorAt(0, QColor(46, 110, 190));
  sky.setColorAt(1, QColor(160, 205, 240));
  p.setPen(QPen(QColor(40, 40, 48), size * 0.03));
  p.setBrush(sky);
  p.drawRoundedRect(frame, size * 0.05, size * 0.05);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 200, 60));
  p.drawEllipse(QPointF(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.3), size * 0.08,
                size * 0.08);
  QPainterPath hills;
  hills.moveTo(frame.left() + 2, frame.bottom() - 2);
  hills.lineTo(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.38);
  hills.lineTo(frame.left() + frame.width() * 0.55, frame.top() + frame.height() * 0.65);
  hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.48);
  hills.lineTo(frame.right() - 2, frame.bottom() - 2);
  hills.closeSubpath();
  p.setBrush(QColor(50, 130, 70));
  p.drawPath(hills);
  return pixmap;
}

}  // namespace

TAboutBox::TAboutBox(TAboutProgram program, QWidget* parent) : QDialog(parent), program_(program) {
  setObjectName(QString::fromLatin1(AboutInfo(program).className));
  setWindowTitle(QStringLiteral("About"));
  // A fixed dialog border with the system menu only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(479, 421);
  QFont font(QStringLiteral("Segoe UI"), 9);
  setFont(font);

  wholeversionnumber = Named(new QLabel(QString::fromLatin1(kSuiteVersionText), this), "wholeversionnumber");
  wholeversionnumber->hide();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  Panel1 = Named(new QFrame(this), "Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  outer->addWidget(Panel1, 1);

  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(16);
  ProgramIcon = Named(new QLabel(Panel1), "ProgramIcon");
  ProgramIcon->setPixmap(ProgramPicture(128));
  ProgramIcon->setAlignment(Qt::AlignCenter);
  ProgramIcon->setFixedWidth(140);
  row->addWidget(ProgramIcon, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout();
  texts->setSpacing(6);
  row->addLayout(texts, 1);
  ProductNameVersion = Named(new QLabel(ProductLine(program), Panel1), "ProductNameVersion");
  QFont productFont = font;
  productFont.setPointSize(13);
  productFont.setBold(true);
  ProductNameVersion->setFont(productFont);
  ProductNameVersion->setToolTip(QStringLiteral("Change Log"));
  ProductNameVersion->setCursor(Qt::PointingHandCursor);
  texts->addWidget(ProductNameVersion);
  Copyright = Named(new QLabel(QStringLiteral("Copyright \u00A9 Korvana. All rights reserved.\n\n"
                                              "This program is protected by copyright law. Unauthorized "
                                              "reproduction or distribution of it, or of any part of it, is "
                                              "not permitted."),
                               Panel1),
                    "Copyright");
  Copyright->setWordWrap(true);
  texts->addWidget(Copyright);
  texts->addSpacing(12);
  SupportLabel = Named(new QLabel(QStringLiteral("Support:"), Panel1), "SupportLabel");
  texts->addWidget(SupportLabel);
  EmailLink = Named(new QLabel(QString::fromLatin1(kSupportMailAddress), Panel1), "EmailLink");
  texts->addWidget(EmailLink);
  texts->addSpacing(8);
  VersionsLabel = Named(new QLabel(QStringLiteral("Check for new versions:"), Panel1), "VersionsLabel");
  texts->addWidget(VersionsLabel);
  WebsiteLink = Named(new QLabel(ProductPageAddress(), Panel1), "WebsiteLink");
  texts->addWidget(WebsiteLink);
  texts->addStretch(1);
  for (QLabel* link : {EmailLink, WebsiteLink}) {
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 80, 200));
    link->setPalette(pal);
    link->setCursor(Qt::PointingHandCursor);
  }
  for (QLabel* label : {ProductNameVersion, EmailLink, WebsiteLink}) label->installEventFilter(this);

  OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addStretch(1);
  outer->addLayout(buttons);

  // Centred on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

QString TAboutBox::ProgramFolder() const {
  return programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
}

void TAboutBox::ProductNameVersionDblClick() { ShellOpen(ReadmePath(program_, ProgramFolder())); }
void TAboutBox::EmailLinkDblClick() { ShellOpen(SupportMailLink()); }
void TAboutBox::WebsiteLinkDblClick() { ShellOpen(ProductPageAddress()); }

void TAboutBox::Underline(QLabel* label, bool on) {
  QFont f = label->font();
  f.setUnderline(on);
  label->setFont(f);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonDblClick && type != QEvent::Enter && type != QEvent::Leave)
    return QDialog::eventFilter(watched, event);
  struct Handlers {
    QLabel* label;
    void (TAboutBox::*dblClick)();
    void (TAboutBox::*enter)();
    void (TAboutBox::*leave)();
  };
  const Handlers handlers[] = {
      {ProductNameVersion, &TAboutBox::ProductNameVersionDblClick, &TAboutBox::ProductNameVersionMouseEnter,
       &TAboutBox::ProductNameVersionMouseLeave},
      {EmailLink, &TAboutBox::EmailLinkDblClick, &TAboutBox::EmailLinkMouseEnter, &TAboutBox::EmailLinkMouseLeave},
      {WebsiteLink, &TAboutBox::WebsiteLinkDblClick, &TAboutBox::WebsiteLinkMouseEnter,
       &TAboutBox::WebsiteLinkMouseLeave},
  };
  for (const Handlers& h : handlers) {
    if (watched != h.label) continue;
    (this->*(type == QEvent::MouseButtonDblClick ? h.dblClick : type == QEvent::Enter ? h.enter : h.leave))();
    return type == QEvent::MouseButtonDblClick;
  }
  return QDialog::eventFilter(watched, event);
}

TAboutBox* GetAboutBox(TAboutProgram program) {
  // Lives until the program ends, as the application's windows do.
  static TAboutBox* box = nullptr;
  if (!box) box = new TAboutBox(program);
  return box;
}

}  // namespace korvana
