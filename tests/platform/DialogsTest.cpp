// The layer's dialogs as they stand on the desktop: the save dialog speaks
// Japanese whatever the locale, the confirmation's buttons stand はい left of
// いいえ whatever the desktop's custom, and each dialog belongs to the board.
#include "vcl/Dialogs.h"
#include "BoardDriver.h"
#include "MainWindow1.h"
#include "Modals.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A button's text without its access key, which some desktops' themes add.
QString WithoutAccessKey(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
}

TEST(SaveDialogTest, SpeaksJapaneseInEveryLocale)
{
    ModalWatcher modals;
    QString title;
    QStringList buttons;
    QStringList labels;
    QStringList headers;
    QStringList actions;
    modals.Answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
            buttons << WithoutAccessKey(b->text());
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            labels << dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
        QHeaderView* header = dialog->findChild<QTreeView*>()->header();
        for (int i = 0; i < header->count(); ++i)
            headers << header->model()->headerData(i, Qt::Horizontal).toString();
        for (const char* name :
             {"qt_rename_action", "qt_delete_action", "qt_show_hidden_action", "qt_new_folder_action"})
            actions << dialog->findChild<QAction*>(QString::fromLatin1(name))->text();
        dialog->reject();
    });
    TSavePictureDialog dialog(nullptr);
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(modals.AllAnswered());

    EXPECT_EQ(title, Utf8("名前を付けて保存"));
    EXPECT_EQ(buttons, QStringList({Utf8("保存"), Utf8("キャンセル")}));
    EXPECT_EQ(labels, QStringList({Utf8("アドレス:"), Utf8("ファイル名(&N):"), Utf8("ファイルの種類:")}));
    EXPECT_EQ(headers, QStringList({Utf8("名前"), Utf8("サイズ"), Utf8("タイプ"), Utf8("更新日")}));
    EXPECT_EQ(actions, QStringList({Utf8("名前の変更(&R)"), Utf8("削除(&D)"), Utf8("隠しファイルの表示(&H)"),
                                    Utf8("新しいフォルダ(&N)")}));
}

// Whether GTK's file dialog has ever been made in this process: its type is
// registered with the first one. GTK is there only where the desktop's
// platform theme has brought it in (on GNOME and XFCE).
bool GtkFileDialogEverMade()
{
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!gobject)
        return false;
    using TypeFromName = unsigned long (*)(const char*);
    const auto typeFromName = reinterpret_cast<TypeFromName>(dlsym(gobject, "g_type_from_name"));
    const bool made = typeFromName && typeFromName("GtkFileChooserDialog") != 0;
    dlclose(gobject);
    return made;
}

// Only the toolkit's own dialog is made: no dialog of the desktop's toolkit
// is built behind it, not even one thrown away at once.
TEST(SaveDialogTest, RemembersNothingForTheNextRun)
{
    ModalWatcher modals;
    TSavePictureDialog dialog(nullptr);
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(modals.AllAnswered());
    // Where the toolkit's file dialog keeps its history and last folder.
    const QString kept = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_FALSE(kept.startsWith(userConfig + QLatin1Char('/'))) << kept.toStdString();
}

TEST(SaveDialogTest, NoDialogOfAnotherToolkitIsBuilt)
{
    ModalWatcher modals;
    TSavePictureDialog dialog(nullptr);
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(modals.AllAnswered());
    EXPECT_FALSE(GtkFileDialogEverMade());
}

// The button layout that each desktop brings through its platform theme.
// Only the window system's own platform knows of desktops; elsewhere the
// toolkit's default applies.
QDialogButtonBox::ButtonLayout ExpectedLayout()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return static_cast<QDialogButtonBox::ButtonLayout>(
            QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout));
    struct Row {
        const char* desktop;
        QDialogButtonBox::ButtonLayout layout;
    };
    const Row rows[] = {
        {"GNOME", QDialogButtonBox::GnomeLayout},
        {"XFCE", QDialogButtonBox::GnomeLayout},
        {"KDE", QDialogButtonBox::KdeLayout},
        {"", QDialogButtonBox::WinLayout},
    };
    const char* set = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string desktop = set ? set : "";
    for (const Row& row : rows) {
        if (desktop == row.desktop)
            return row.layout;
    }
    ADD_FAILURE() << "no button layout known for the desktop " << desktop;
    return QDialogButtonBox::WinLayout;
}

TEST(ConfirmationTest, YesStandsLeftOfNoOnThisDesktop)
{
    SCOPED_TRACE(std::getenv("XDG_CURRENT_DESKTOP") ? std::getenv("XDG_CURRENT_DESKTOP") : "no desktop");
    const BoardDriver board;
    ModalWatcher modals;
    int layout = -1;
    QStringList leftToRight;
    QString chosen;
    modals.Answer([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        layout = box->findChild<QDialogButtonBox*>()->style()->styleHint(QStyle::SH_DialogButtonLayout);
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton* b : buttons)
            leftToRight << b->text();
        chosen = buttons.front()->text();
        buttons.front()->click();
    });
    const TModalResult result = MessageDlg(TMessageText("x"), mtConfirmation, mbYes | mbNo, 0);
    ASSERT_TRUE(modals.AllAnswered());
    EXPECT_EQ(layout, ExpectedLayout());
    EXPECT_EQ(leftToRight, QStringList({Utf8("はい(&Y)"), Utf8("いいえ(&N)")}));
    EXPECT_EQ(result, chosen == Utf8("はい(&Y)") ? mrYes : mrNo);
}

} // namespace
