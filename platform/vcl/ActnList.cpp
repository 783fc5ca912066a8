/*
 * Backs each action with a QAction whose trigger runs OnExecute through Guarded. It attaches
 * actions to the widget of the control that is the action list's parent. Add attaches an action
 * only when the list's recorded parent is a control, so the list's parent must be set before its
 * actions are added.
 */
#include "vcl/ActnList.h"

#include "vcl/Controls.h"
#include "vcl/FormReader.h"
#include "vcl/Guard.h"
#include "vcl/ShortCuts.h"

#include <QAction>
#include <QWidget>

TAction::TAction(TComponent* owner) : TComponent(owner), action_(std::make_unique<QAction>())
{
    QObject::connect(action_.get(), &QAction::triggered, [this] { Guarded([this] { Execute(); }); });
}

TAction::~TAction() = default;

void TAction::SetShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    action_->setShortcut(KeySequenceOf(shortCut));
}

void TAction::Execute()
{
    if (OnExecute)
        OnExecute(this);
}

bool TAction::ReadProperty(const std::string& name, const std::string& value, TFormReader& reader)
{
    if (name == "ShortCut")
        SetShortCut(static_cast<TShortCut>(reader.Int(value)));
    else if (name == "OnExecute")
        OnExecute = reader.NotifyMethod(value);
    else
        return TComponent::ReadProperty(name, value, reader);
    return true;
}

bool TAction::SetParentComponent(TComponent* parent)
{
    auto* list = dynamic_cast<TActionList*>(parent);
    if (!list)
        return false;
    list->Add(this);
    return true;
}

// ---------------------------------------------------------------------------

TActionList::TActionList(TComponent* owner) : TComponent(owner) {}

TActionList::~TActionList() = default;

void TActionList::Add(TAction* action)
{
    if (auto* window = dynamic_cast<TControl*>(window_))
        window->Widget()->addAction(action->Action());
}

bool TActionList::SetParentComponent(TComponent* parent)
{
    window_ = parent;
    // window_ is recorded even for a parent that is not a control, but Add then attaches nothing;
    // false reports that parent as unaccepted.
    return dynamic_cast<TControl*>(parent) != nullptr;
}
