#include "app/prefixes_dlg.h"

#include "model/prefix_grp.h"

PrefixesDlg::PrefixesDlg(QWidget* parent, unsigned templateId, PrefixGrp* group, GlmDataFile* file)
    : kvDialog(templateId, parent), m_group(group), m_glmFile(file), m_sortFlag(sort_prefix_groups_pref()) {
    if (group != nullptr) {
        m_statementMode = group->GetConsolidationOpt() == PrefixGrp::SeparateStatements ? kSeparate : kSingle;
        m_partnerStatement = group->GetPartnershipFlag() ? 1 : 0;
    }
}

PrefixesDlg::~PrefixesDlg() = default;
