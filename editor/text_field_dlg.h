#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/kv_dialog.h"

class AccumulatorCollection;
class BestFitListBox;
class GlmDataFile;
class IOTextChunkClass;

// "Text Field": the text field, or the accumulator value, that a field of a text line prints. Opened
// on an existing field chunk it changes that chunk on OK; opened on none it makes a new field chunk
// on OK, which the caller takes with TakeNewChunk. Nothing is made or changed until every check of
// OK has passed, so a dialog that ends with Cancel leaves the caller as it was.
class TextFieldDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdList = 1000,
        kIdTextFields = 1010,
        kIdAccumulators = 1020,
        kIdCurrency = 1030,
        kIdUnits = 1040,
        kIdDecimalsLabel = 1050,
        kIdDecimals = 1060,
        kIdPrefixGroupLabel = 1520,
        kIdPrefixGroup = 1530,
        kIdListLabel = 1540,
        kIdFieldTypeGroup = 1550,
        kIdAccumSettingsGroup = 1560,
    };
    static constexpr unsigned kTemplate = 1140;

    // `chunk` is the field to change, none for a new one; `headerFooter` tells that the line stands
    // in a header or footer, `entityComparison` that the design is an entity-comparison statement;
    // `glm` (not owned) is asked whether the company has partners.
    TextFieldDlg(QWidget* parent, IOTextChunkClass* chunk, bool headerFooter, bool entityComparison,
                 const GlmDataFile* glm);
    ~TextFieldDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Whether OK changed the chunk (always for a new one).
    bool IsChanged() const { return m_changed; }
    // The chunk OK made for a new field; none before, after Cancel, or for an existing chunk.
    std::unique_ptr<IOTextChunkClass> TakeNewChunk();
    // The text-field ids the list offers, in order (with the accumulator list shown, none).
    std::vector<unsigned short> OfferedIds() const;
    BestFitListBox* List() const { return m_list; }

    int m_fieldKind = 0; // 0 text fields, 1 accumulators
    int m_rounding = 0;  // 0 currency (round), 1 units (no round)
    std::int16_t m_decimals = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    void FillList();
    void UpdateControls();
    void OnFieldKindClicked();
    // Selects the list entry of the field id, or of the accumulator name; none when it is not
    // offered.
    void SelectField(unsigned short id, const std::string& accumName);
    // The prefix-group drop-down filled with the company's groups (an entity-comparison design).
    void FillPrefixGroups();

    IOTextChunkClass* m_chunk; // not owned; none for a new field
    std::unique_ptr<IOTextChunkClass> m_newChunk;
    bool m_headerFooter;
    bool m_entityComparison;
    const GlmDataFile* m_glm;
    bool m_hasPrefixes = false;
    bool m_changed = false;
    std::unique_ptr<AccumulatorCollection> m_accums; // read the first time the accumulators are listed
    BestFitListBox* m_list = nullptr;
};

// The text-field ids the Text Field dialog offers in that setting, in list order: the date headings,
// the company and report fields ("<Page number>" only in a header or footer), the entity fields
// (the prefix fields only with prefix levels and without entity comparison) and the partner fields
// when the company has partners.
std::vector<unsigned short> offered_text_fields(bool headerFooter, bool entityComparison, int prefixLevels,
                                                bool partners);
