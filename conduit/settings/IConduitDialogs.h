#pragma once

#include "conduit/settings/CActionDlgRules.h"

// Shows the "Change HotSync Action" dialog (101 or 399) modally. The dialog draws the rules'
// state, passes clicks in, and ends with the rules' Ok or Cancel; its option buttons run the
// option dialogs on the rules' COptionDlgRules.
class IConduitDialogs {
public:
    virtual ~IConduitDialogs() = default;
    virtual void RunActionDialog(CActionDlgRules& rules) = 0;
};

// Cancels every dialog: the choice without a GUI and under ORVANE_NONINTERACTIVE=1.
class CCancellingDialogs : public IConduitDialogs {
public:
    void RunActionDialog(CActionDlgRules& rules) override { rules.Cancel(); }
};
