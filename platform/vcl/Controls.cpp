/*
 * Backs a control's position, size, visibility and parent with the widget it owns, which the
 * derived constructor must have adopted first. The visibility flag is kept apart and applied only
 * once a parent is set.
 */
#include "vcl/Controls.h"

#include "vcl/FormReader.h"

#include <QWidget>

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() = default;

void TControl::AdoptWidget(std::unique_ptr<QWidget> widget)
{
    widget_ = std::move(widget);
}

int TControl::Left() const
{
    return widget_->x();
}

int TControl::Top() const
{
    return widget_->y();
}

int TControl::Width() const
{
    return widget_->width();
}

int TControl::Height() const
{
    return widget_->height();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    // Before a parent exists, only the flag is kept; SetParent applies it later.
    if (parent_)
        widget_->setVisible(visible);
}

void TControl::SetParent(TControl* parent)
{
    parent_ = parent;
    // Changing a widget's parent hides it in the toolkit, so the stored flag is applied again
    // afterwards.
    widget_->setParent(parent ? parent->Widget() : nullptr);
    if (parent)
        widget_->setVisible(visible_);
}

void TControl::Invalidate()
{
    widget_->update();
}

bool TControl::ReadProperty(const std::string& name, const std::string& value, TFormReader& reader)
{
    // Each of Left, Top, Width and Height sets one coordinate and keeps the widget's other current
    // one.
    if (name == "Left")
        widget_->move(reader.Int(value), widget_->y());
    else if (name == "Top")
        widget_->move(widget_->x(), reader.Int(value));
    else if (name == "Width")
        widget_->resize(reader.Int(value), widget_->height());
    else if (name == "Height")
        widget_->resize(widget_->width(), reader.Int(value));
    else if (name == "Visible")
        SetVisible(reader.Bool(value));
    else
        return TComponent::ReadProperty(name, value, reader);
    return true;
}

bool TControl::SetParentComponent(TComponent* parent)
{
    // Only another control can be a parent; any other component answers false.
    auto* control = dynamic_cast<TControl*>(parent);
    if (!control)
        return false;
    SetParent(control);
    return true;
}

void TControl::Paint(QPainter&) {}

void TControl::MouseMove(TShiftState, int, int) {}

void TControl::DblClick() {}
