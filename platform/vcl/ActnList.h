#pragma once

#include "vcl/Classes.h"

#include <memory>
#include <string>

class QAction;
class TActionList;

// A command of the window that is reached by its shortcut alone, without a
// menu item.
class TAction : public TComponent {
public:
    explicit TAction(TComponent* owner);
    ~TAction() override;

    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    // Runs the command as its shortcut does.
    void Execute();

    TNotifyEvent OnExecute;

    bool ReadProperty(const std::string& name, const std::string& value, TFormReader& reader) override;
    bool SetParentComponent(TComponent* parent) override;

    // Platform side.
    QAction* Action() const { return action_.get(); }

private:
    std::unique_ptr<QAction> action_;
    TShortCut shortCut_ = 0;
};

// The window's actions; their shortcuts work while the window has the keyboard.
class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* owner);
    ~TActionList() override;

    void Add(TAction* action);

    bool SetParentComponent(TComponent* parent) override;

private:
    TComponent* window_ = nullptr;
};
