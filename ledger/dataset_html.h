// TKDataSetToHTML: writes the rows of a dataset as one HTML table into a file, between header and footer lines.
//
// The file is plain text in code page 1250 with CR LF line ends; the default header declares that charset, and
// an owner's own header should too (CharsetMetaTag). Field texts and display labels are escaped (& < > "),
// characters that code page 1250 lacks become numeric references, and an empty cell holds "&nbsp;".
// OnFormatCell sees the cell text in that HTML form and may change it and the cell's attributes; what it
// leaves is written as it stands.
//
// The file is replaced only by a complete export: the lines go to a temporary file beside it first, which then
// takes its place. A failure (the folder missing or not writable, a full disk, an exception from OnFormatCell)
// raises and leaves an earlier file as it was.
#pragma once

#include <memory>
#include <string>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/string_list.h"

class TDataSet;

// Sender, row (1 the title row, 2 the first data row ...), cell text, cell attributes, the cell's field name and
// the column (1 the first column written).
using TKHTMLFormatCellEvent = TEvent<void(TObject* Sender, int Row, std::string& CellText, std::string& CellAttribs,
                                          const std::string& FieldName, int Column)>;

class TKDataSetToHTML : public TComponent {
    DECLARE_CLASS(TKDataSetToHTML, TComponent)
public:
    explicit TKDataSetToHTML(TComponent* AOwner);
    ~TKDataSetToHTML() override;
    static void Publish(TPublisher<TKDataSetToHTML>& p);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* Value);
    // The setters copy the lines given.
    TStringList* Header() const { return header_.get(); }
    void SetHeader(const TStrings* Value) { header_->Assign(Value); }
    TStringList* Footer() const { return footer_.get(); }
    void SetFooter(const TStrings* Value) { footer_->Assign(Value); }
    TKHTMLFormatCellEvent OnFormatCell;

    // Writes the header, the table of the visible fields over every row (walked from the first, left after the
    // last) and the footer to FileName (see the top of this file). Raises EDatabaseError without a dataset.
    void SaveToHTMLFile(const std::string& FileName);

    // The head's element that declares the file's charset.
    static std::string CharsetMetaTag();
    // Text as HTML: & < > " escaped, characters outside code page 1250 as numeric references (for an owner's
    // header, such as a title made of the window caption).
    static std::string EscapeHTML(const std::string& Text);

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildLines(TStrings* Lines);

    TDataSet* dataSet_ = nullptr;
    std::unique_ptr<TStringList> header_;
    std::unique_ptr<TStringList> footer_;
};
