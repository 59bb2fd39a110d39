// TCarovexForm: the remote control (listener in slide_show/remote). The listener runs on the GUI
// thread, so a remote command runs the player's action directly, as its shortcut does.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/MessageBox.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/remote/RemoteProtocol.h"
#include "slide_show/remote/RemoteServer.h"
#include "slide_show/remote/RemoteSettings.h"

namespace korvana::carovex {

namespace {
QString Now() { return QLocale().toString(QTime::currentTime(), QLocale::LongFormat); }
const char* kRemoteHint =
    "Activate/Deactivate Server.\r\nPlease note, some functions may not work correctly when performing actions on "
    "Carovex and Carovex Remote simultaneously.";
}  // namespace

void TCarovexForm::BuildRemotePage(QWidget* page) {
  auto* g = static_cast<QGridLayout*>(page->layout());
  RemoteGroupBox = new QGroupBox(page);
  RemoteGroupBox->setObjectName(QStringLiteral("RemoteGroupBox"));
  auto* rg = new QGridLayout(RemoteGroupBox);
  auto* active = findChild<QCheckBox*>(QStringLiteral("RemoteActiveCheckBox"));
  active->setParent(RemoteGroupBox);
  rg->addWidget(active, 0, 0);
  ClientStatusLabel = new QLabel(QStringLiteral("Client Status: Disconnected"), RemoteGroupBox);
  ClientStatusLabel->setObjectName(QStringLiteral("ClientStatusLabel"));
  ServerStatusLabel = new QLabel(QStringLiteral("Server Status: Stopped"), RemoteGroupBox);
  ServerStatusLabel->setObjectName(QStringLiteral("ServerStatusLabel"));
  rg->addWidget(ClientStatusLabel, 0, 1);
  rg->addWidget(ServerStatusLabel, 1, 1);
  rg->addWidget(new QLabel(QStringLiteral("Pairing Password:"), RemoteGroupBox), 2, 0);
  RemotePasswordEdit = new QLineEdit(RemoteGroupBox);
  RemotePasswordEdit->setObjectName(QStringLiteral("RemotePasswordEdit"));
  RemotePasswordEdit->setReadOnly(true);
  RemotePasswordEdit->setToolTip(QStringLiteral("The remote control pairs with this password"));
  RemotePasswordEdit->setMinimumWidth(RemotePasswordEdit->fontMetrics().horizontalAdvance(QString(62, u'W')) / 2);
  rg->addWidget(RemotePasswordEdit, 2, 1);
  auto* fresh = new QPushButton(QStringLiteral("New Password"), RemoteGroupBox);
  fresh->setObjectName(QStringLiteral("NewRemotePassword"));
  connect(fresh, &QPushButton::clicked, this, [this] { NewRemotePasswordClick(); });
  rg->addWidget(fresh, 2, 2);
  g->addWidget(RemoteGroupBox, 0, 0, 2, 1);
  RemoteGroupBox->setVisible(false);
  const remote::RemoteSettings stored = remote::LoadRemoteSettings(remote::RemoteSettingsPath());
  RemotePasswordEdit->setText(stored.password);
}

void TCarovexForm::SetRemoteModeClick() {
  if (auto* active = findChild<QCheckBox*>(QStringLiteral("RemoteActiveCheckBox")))
    active->setToolTip(QString::fromLatin1(kRemoteHint));
  RemoteGroupBox->setVisible(options_.Bool(QStringLiteral("SetRemoteMode_Checked")));
}

void TCarovexForm::SetRemoteStatus(const QString& client, const QString& server) {
  ClientStatusLabel->setText(client);
  if (!server.isEmpty()) ServerStatusLabel->setText(server);
}

void TCarovexForm::RemoteActiveCheckBoxClick() {
  if (!options_.Bool(QStringLiteral("RemoteActiveCheckBox_Checked"))) {
    if (remoteServer_) remoteServer_->Stop();
    SetRemoteStatus(QStringLiteral("Client Status: Disconnected"), QStringLiteral("Server Status: Stopped @") + Now());
    return;
  }
  StopShow1Click();
  // The password is made at the first activation and shown on the page.
  QString error;
  const remote::RemoteSettings settings = remote::EnsurePairingPassword(remote::RemoteSettingsPath(), &error);
  RemotePasswordEdit->setText(settings.password);
  if (!remoteServer_) {
    remoteServer_ = new remote::RemoteServer(this);
    remoteServer_->OnCommand = [this](const QString& name) { return RunRemoteCommand(name); };
    connect(remoteServer_, &remote::RemoteServer::PeerPaired, this, [this](const QString& peer) {
      SetRemoteStatus(QStringLiteral("Client Status: Connected ") + peer, QString());
    });
    connect(remoteServer_, &remote::RemoteServer::PeerLeft, this, [this](const QString&) {
      SetRemoteStatus(remoteServer_->PairedPeers() > 0 ? ClientStatusLabel->text() : QStringLiteral("Client Status: Listening.."),
                      QString());
    });
  }
  if (!remoteServer_->Start(settings.password, quint16(settings.port), QHostAddress::Any, &error)) {
    SetRemoteStatus(QStringLiteral("Client Status: Disconnected"),
                    QStringLiteral("Server Status: Stopped @") + Now() + QStringLiteral(" (") + error + u')');
    return;
  }
  SetRemoteStatus(QStringLiteral("Client Status: Listening.."), QStringLiteral("Server Status: Started @") + Now());
  PublishRemoteSettings();
}

void TCarovexForm::NewRemotePasswordClick() {
  remote::RemoteSettings settings = remote::LoadRemoteSettings(remote::RemoteSettingsPath());
  settings.password = remote::NewPairingPassword();
  QString error;
  if (!remote::SaveRemoteSettings(remote::RemoteSettingsPath(), settings, &error)) {
    ShowWarning(this, QStringLiteral("\n\rSorry, cannot save the pairing password"));
    return;
  }
  RemotePasswordEdit->setText(settings.password);
  if (remoteServer_) remoteServer_->SetPassword(settings.password);
}

void TCarovexForm::PublishRemoteSettings() {
  if (!remoteServer_) return;
  auto flag = [this](const char* key) { return options_.Bool(QString::fromLatin1(key)) ? QStringLiteral("-1") : QStringLiteral("0"); };
  const QStringList items = {flag("Auto_Checked"),
                             CurrentOrderMode() == OrderMode::Turn ? QStringLiteral("-1") : QStringLiteral("0"),
                             flag("RandomChangeSet_Checked"),
                             flag("ShuffleChangeSet_Checked"),
                             flag("ReverseChangeSet_Checked"),
                             FullScreenOn() ? QStringLiteral("-1") : QStringLiteral("0")};
  remoteServer_->SetResource(0, remote::JoinRemoteItems(items));
}

void TCarovexForm::PublishRemoteImageInfo() {
  if (!remoteServer_) return;
  QStringList items{QStringLiteral("Current Image: ") + QFileInfo(state_.ShownImage).fileName(),
                    (state_.LoadNextImageOk ? QStringLiteral("Next Image: ") : QStringLiteral("Previous Image: ")) +
                        QFileInfo(state_.LoadedImage).fileName()};
  if (options_.Bool(QStringLiteral("SetImageInfo_Checked")) && !options_.Text(QStringLiteral("ImageInfoMask_Text")).isEmpty())
    items << QString() << QStringLiteral("-- Image Info --") << Mask_;
  remoteServer_->SetResource(1, remote::JoinRemoteItems(items));
}

bool TCarovexForm::RunRemoteCommand(const QString& name) {
  // The player's actions, by their names; a disabled one does nothing.
  auto runAction = [this](const char* actionName) {
    QAction* a = findChild<QAction*>(QString::fromLatin1(actionName), Qt::FindDirectChildrenOnly);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
  };
  auto click = [this](const char* button) {
    auto* b = findChild<QAbstractButton*>(QString::fromLatin1(button));
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
  };
  if (name == QLatin1String("StartShow")) return runAction("StartShowAction");
  if (name == QLatin1String("StopShow")) return runAction("StopShowAction");
  if (name == QLatin1String("PreviousImage")) return runAction("ChangePreviousImage");
  if (name == QLatin1String("NextImage")) return runAction("ChangeNextImage");
  if (name == QLatin1String("MarkImage")) {
    if (!MarkImage1->isEnabled()) return false;
    MarkImage1Click();
    return true;
  }
  if (name == QLatin1String("RotateCW")) return runAction("RotateCW2");
  if (name == QLatin1String("RotateCCW")) return runAction("RotateCCW2");
  if (name == QLatin1String("RotateZero")) return runAction("RotateZero");
  if (name == QLatin1String("FullScreenView")) return runAction("FullScreenView");
  if (name == QLatin1String("NormalView")) return runAction("NormalView");
  if (name == QLatin1String("Auto2")) return click("Auto");
  if (name == QLatin1String("TurnChangeSet2")) return click("TurnChangeSet");
  if (name == QLatin1String("RandomChangeSet2")) return click("RandomChangeSet");
  if (name == QLatin1String("ShuffleChangeSet2")) return click("ShuffleChangeSet");
  if (name == QLatin1String("ReverseChangeSet2")) return click("ReverseChangeSet");
  return false;
}

}  // namespace korvana::carovex
