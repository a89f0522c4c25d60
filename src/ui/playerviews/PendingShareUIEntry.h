#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class Button;
class InputField;
class Label;

/// One row of the dialog that lists pending shares.
class PendingShareUIEntry : public Component {
public:
    static void Describe(Description<PendingShareUIEntry>& d);

    Ref<Label> shareName;
    Ref<Label> shareInfo;
    Ref<InputField> shareCode;
    Ref<Button> detailsButton;
};

}
