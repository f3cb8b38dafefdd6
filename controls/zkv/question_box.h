// TDotazFrm and ZobrazDotaz: the program's yes/no question box with its picture, fitted to the question.
#pragma once

#include <array>
#include <string>

#include "platform/controls/forms.h"

class TZKVButton;
class TImage;
class TZKVLabel;
class TPanel;

// Shows the modal question box TDotazFrm; true only when "Ano" was pressed (the close box answers "Ne").
bool ZobrazDotaz(const std::string& Caption, const std::string& Question, int Kind);

// Where the box's parts go for a question TextWidth pixels wide. The box was centred at its design width
// (200) and moves left by LeftShift to stay centred. A question narrower than the design room counts as that
// wide, so both buttons stay inside the box.
struct TDotazLayout {
    int FormWidth;
    int PanelWidth;
    int AnoLeft;
    int NeLeft;
    int LeftShift;
    bool operator==(const TDotazLayout&) const = default;
};
TDotazLayout DotazLayout(int TextWidth);

class TDotazFrm : public TForm {
    DECLARE_CLASS(TDotazFrm, TForm)
public:
    static constexpr int KindCount = 4;

    explicit TDotazFrm(TComponent* AOwner);
    static void Publish(TPublisher<TDotazFrm>& p);

    // Made by the form data.
    std::array<TImage*, KindCount> Images{};
    TPanel* Panel = nullptr;
    TZKVLabel* text = nullptr;
    TZKVLabel* widthtxt = nullptr;
    TZKVButton* BtAno = nullptr;
    TZKVButton* BtNe = nullptr;

    // Shows the picture of Kind: 0..3 its own, above 3 the first, below 0 none.
    void SetKind(int Kind);
    // The picture shown (-1: none).
    int ShownImage() const;
    // Set by the buttons only; false until "Ano" is pressed.
    bool Answer() const { return answer_; }

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void BtAnoClick(TObject* Sender);
    void BtNeClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    bool answer_ = false;
    bool laidOut_ = false;
    bool rolledOut_ = false;
};

// Classes named only in the question box's form data.
void RegisterQuestionBoxClasses();
