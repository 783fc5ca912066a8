/*
 * Wraps menu items around QAction objects: each item keeps its caption, shortcut and check state
 * and pushes them to its action through Refresh. Adding a child creates the item's QMenu on first
 * use and puts the child's action in it. A popup menu is a root item with no owner, whose submenu
 * is the menu shown; AttachTo registers the shortcuts of the whole tree with a window so they work
 * while the menu is closed.
 */
#include "vcl/Menus.h"

#include "vcl/FormReader.h"
#include "vcl/Guard.h"
#include "vcl/ShortCuts.h"
#include "vcl/SystemText.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(std::make_unique<QAction>())
{
    // Qt toggles a checkable action before emitting triggered, and Refresh puts checked_ back;
    // Click runs inside Guarded so an exception reaches the application's display instead of Qt.
    QObject::connect(action_.get(), &QAction::triggered, [this] {
        // A check mark changes only when the program sets it.
        Refresh();
        Guarded([this] { Click(); });
    });
}

TMenuItem::~TMenuItem()
{
    // The item's action goes before the submenu it opens.
    action_.reset();
    submenu_.reset();
}

void TMenuItem::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    Refresh();
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    Refresh();
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    Refresh();
}

void TMenuItem::Add(TMenuItem* item)
{
    items_.push_back(item);
    // The submenu is made at the first child only; an item without children stays a plain action.
    if (!submenu_) {
        submenu_ = std::make_unique<QMenu>();
        action_->setMenu(submenu_.get());
    }
    submenu_->addAction(item->Action());
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

void TMenuItem::Refresh()
{
    // Only the exact caption "-" makes a separator, and its text is cleared.
    const bool separator = caption_ == "-";
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : ToQString(caption_));
    action_->setShortcut(KeySequenceOf(shortCut_));
    // Only a checked item is checkable, so that an unchecked one shows no
    // empty box and choosing an item never toggles its mark by itself.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
}

bool TMenuItem::ReadProperty(const std::string& name, const std::string& value, TFormReader& reader)
{
    if (name == "Caption")
        SetCaption(reader.Text(value));
    else if (name == "ShortCut")
        SetShortCut(static_cast<TShortCut>(reader.Int(value)));
    else if (name == "Checked")
        SetChecked(reader.Bool(value));
    else if (name == "OnClick")
        OnClick = reader.NotifyMethod(value);
    else
        return TComponent::ReadProperty(name, value, reader);
    return true;
}

bool TMenuItem::SetParentComponent(TComponent* parent)
{
    // A popup parent takes the item into its root item; any other parent is refused by returning
    // false.
    if (auto* menu = dynamic_cast<TPopupMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
    else
        return false;
    return true;
}

void TMenuItem::AddShortcutsTo(QWidget* window)
{
    // Only items with a shortcut are added, but the walk still visits every child, because an item
    // without one may have children that have one.
    if (shortCut_ != 0)
        window->addAction(action_.get());
    for (TMenuItem* item : items_)
        item->AddShortcutsTo(window);
}

// ---------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), root_(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y)
{
    // A popup with no items has no QMenu yet, so nothing opens.
    if (QMenu* menu = Menu())
        menu->exec(QPoint(x, y));
}

bool TPopupMenu::ReadProperty(const std::string& name, const std::string& value, TFormReader& reader)
{
    // Only maManual and maAutomatic are taken here; maParent or any other value goes on to
    // TComponent.
    if (name == "AutoHotkeys" && (value == "maManual" || value == "maAutomatic")) {
        autoHotkeys_ = value == "maManual" ? maManual : maAutomatic;
        return true;
    }
    return TComponent::ReadProperty(name, value, reader);
}

// Accepts any parent, or none, without attaching itself to it.
bool TPopupMenu::SetParentComponent(TComponent*)
{
    return true;
}

void TPopupMenu::AttachTo(QWidget* window)
{
    root_->AddShortcutsTo(window);
}
