#include "vcl/Dialogs.h"

#include "rtl/Cp932.h"
#include "vcl/FormReader.h"
#include "vcl/ModalScope.h"
#include "vcl/SystemText.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// "description|patterns" pairs as the toolkit's filters. The toolkit takes
// the patterns from the last brackets, space-separated; the description is
// shown as written.
QStringList NameFilters(const AnsiString& filter)
{
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

} // namespace

TSavePictureDialog::TSavePictureDialog(TComponent* owner) : TComponent(owner) {}

TSavePictureDialog::~TSavePictureDialog() = default;

bool TSavePictureDialog::Execute()
{
    const ModalScope scope;
    // The toolkit's own dialog, the same on every desktop: it takes the one
    // filter, appends the default extension, returns a full path and can be
    // told never to ask about replacing a file, which the desktop's own
    // dialogs behind the portal cannot. The application allows no native
    // dialog, so none is built and thrown away here.
    LayerDialog<QFileDialog> dialog(scope.Owner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(NameFilters(filter_));
    dialog.setDefaultSuffix(ToQString(defaultExt_));
    if (!fileName_.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(fileName_)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString chosen = dialog.selectedFiles().front();
    // A name typed without an extension gets the default one, whichever way
    // the toolkit's dialog came to its answer.
    const QString ext = ToQString(defaultExt_);
    if (!ext.isEmpty() && !QFileInfo(chosen).fileName().contains(QLatin1Char('.')))
        chosen += QLatin1Char('.') + ext;
    fileName_ = QFile::encodeName(chosen).toStdString();
    return true;
}

bool TSavePictureDialog::ReadProperty(const std::string& name, const std::string& value, TFormReader& reader)
{
    if (name == "DefaultExt")
        defaultExt_ = reader.Text(value);
    else if (name == "Filter")
        filter_ = reader.Text(value);
    else
        return TComponent::ReadProperty(name, value, reader);
    return true;
}

bool TSavePictureDialog::SetParentComponent(TComponent*)
{
    return true;
}

// ---------------------------------------------------------------------------

TMessageText::TMessageText(const AnsiString& text) : utf8_(Cp932ToUtf8(text)) {}

TMessageText::TMessageText(const char* text) : utf8_(Cp932ToUtf8(text)) {}

TMessageText::TMessageText(const char8_t* text) : TMessageText(AnsiString(text)) {}

TMessageText TMessageText::Path(const std::string& path)
{
    TMessageText t;
    t.utf8_ = QFile::decodeName(QByteArray::fromStdString(path)).toStdString();
    return t;
}

TMessageText TMessageText::operator+(const TMessageText& other) const
{
    TMessageText t;
    t.utf8_ = utf8_ + other.utf8_;
    return t;
}

TModalResult MessageDlg(const TMessageText& message, TMsgDlgType type, unsigned buttons, int)
{
    const ModalScope scope;
    LayerDialog<QMessageBox> box(scope.Owner());
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message.Utf8()));
    switch (type) {
    case mtConfirmation:
        box.setWindowTitle(QString::fromUtf8("確認"));
        box.setIcon(QMessageBox::Question);
        break;
    case mtWarning:
        box.setWindowTitle(QString::fromUtf8("警告"));
        box.setIcon(QMessageBox::Warning);
        break;
    case mtError:
        box.setWindowTitle(QString::fromUtf8("エラー"));
        box.setIcon(QMessageBox::Critical);
        break;
    default:
        box.setWindowTitle(QString::fromUtf8("情報"));
        box.setIcon(QMessageBox::Information);
        break;
    }
    // The buttons stand left to right in this order on every desktop: the
    // toolkit would arrange buttons of different roles by the desktop's
    // custom (No before Yes on GNOME and XFCE), but keeps buttons of one
    // role in the order they were added. What each one answers, and which
    // ones Enter and Esc press, is set here, not taken from a role.
    const auto add = [&box, buttons](unsigned button, const char* text) {
        return buttons & button ? box.addButton(QString::fromUtf8(text), QMessageBox::ActionRole) : nullptr;
    };
    QPushButton* yes = add(mbYes, "はい(&Y)");
    QPushButton* no = add(mbNo, "いいえ(&N)");
    QPushButton* ok = add(mbOK, "OK");
    QPushButton* cancel = add(mbCancel, "キャンセル");
    QPushButton* first = yes ? yes : ok ? ok : no ? no : cancel;
    if (first)
        box.setDefaultButton(first);
    QPushButton* escape = cancel ? cancel : no ? no : ok;
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    const QAbstractButton* pressed = box.clickedButton();
    if (!pressed)
        pressed = escape;
    if (pressed == yes && yes)
        return mrYes;
    if (pressed == ok && ok)
        return mrOk;
    if (pressed == no && no)
        return mrNo;
    return mrCancel;
}
