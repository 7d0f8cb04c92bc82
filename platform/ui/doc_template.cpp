/*
 * Links documents, views and child frames, and takes them apart in either order. A template owns
 * its documents, while documents and views hold plain pointers to each other, which each side
 * clears when it goes. Opening runs through CreateNewDocument, CreateNewFrame, which attaches a
 * view, and InitialUpdateFrame. A document ends when its last view leaves or when OnCloseDocument
 * destroys its frames; in both cases RemoveDocument of its template deletes it. kvDocManager lists
 * the templates without owning them.
 */
#include "platform/ui/doc_template.h"

#include <algorithm>
#include <utility>

#include <QMdiArea>

#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_mdi_child_frame.h"

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // Views outlive a document that goes first (its template went): they show nothing any more.
    for (CView* view : m_views) {
        // The null pointer also keeps ~CView from calling RemoveView on a document that is gone.
        view->m_document = nullptr;
    }
}

bool CDocument::OnNewDocument() {
    m_modified = false;
    return true;
}

void CDocument::SetTitle(const std::string& title) {
    m_title = title;
    UpdateFrameTitles();
}

// Counts each frame once, in the order of the views, and passes over views outside a frame. With
// the title "Ledger", a single frame shows "Ledger", and two show "Ledger:1" and "Ledger:2".
void CDocument::UpdateFrameTitles() {
    std::vector<kvMDIChildFrame*> frames;
    for (const CView* view : m_views) {
        kvMDIChildFrame* frame = view->GetParentFrame();
        if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
        }
    }
    if (frames.size() == 1) {
        frames.front()->SetWindowText(m_title);
        return;
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i]->SetWindowText(m_title + ":" + std::to_string(i + 1));
    }
}

void CDocument::AddView(CView* view) {
    if (view == nullptr || view->m_document == this) {
        return;
    }
    // Has to come before the new link is set, because RemoveView clears m_document. If this was
    // the other document's last view, its template deletes that document here.
    if (view->m_document != nullptr) {
        view->m_document->RemoveView(view);
    }
    m_views.push_back(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view) {
    const auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end()) {
        return;
    }
    m_views.erase(found);
    view->m_document = nullptr;
    // Losing the last view deletes this document through its template, so nothing may touch a
    // member after the call, and callers must not use the document either. During OnCloseDocument
    // m_closing holds this back; a document without a template lives on without views.
    if (m_views.empty() && m_template != nullptr && !m_closing) {
        m_template->RemoveDocument(this);
        return;
    }
    UpdateFrameTitles();
}

void CDocument::OnCloseDocument() {
    // Destroying a frame can destroy its views, which call RemoveView; without this flag the last
    // of them would delete the document in the middle of this method.
    m_closing = true;
    // The frames are collected first because m_views can shrink while they are destroyed.
    std::vector<kvMDIChildFrame*> frames;
    for (const CView* view : m_views) {
        kvMDIChildFrame* frame = view->GetParentFrame();
        if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
        }
    }
    for (kvMDIChildFrame* frame : frames) {
        frame->DestroyWindow();
    }
    // Detaches views that sit in no frame or have not been destroyed yet. Each pass removes one,
    // so the loop ends.
    while (!m_views.empty()) {
        RemoveView(m_views.back());
    }
    m_closing = false;
    if (m_template != nullptr) {
        // Must stay the last step, since it deletes this document.
        m_template->RemoveDocument(this);
    }
}

CView::CView(QWidget* parent) : QWidget(parent) {}

CView::~CView() {
    // A view that goes first unlinks itself, and if it was the last one its document goes with it.
    if (m_document != nullptr) {
        m_document->RemoveView(this);
    }
}

kvMDIChildFrame* CView::GetParentFrame() const {
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<kvMDIChildFrame*>(widget); frame != nullptr) {
            return frame;
        }
    }
    return nullptr;
}

void CView::OnInitialUpdate() {
    update();
}

CMultiDocTemplate::CMultiDocTemplate(unsigned short resourceId, DocumentFactory document, FrameFactory frame,
                                     ViewFactory view)
    : m_resourceId(resourceId), m_documentFactory(std::move(document)), m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view)) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // Leaves the manager first, so that GetOpenDocuments no longer reaches this template while its
    // documents close.
    kvDocManager::Instance().RemoveDocTemplate(this);
    while (!m_documents.empty()) {
        CDocument* document = m_documents.back().get();
        // With no template set, OnCloseDocument does not call RemoveDocument, so the entry stays
        // in the list and pop_back deletes the document once.
        document->m_template = nullptr;
        document->OnCloseDocument();
        m_documents.pop_back();
    }
}

// The template keeps ownership, and the returned pointer holds until RemoveDocument or the
// template's end. Null means that there is no factory or that it made nothing. OnNewDocument is
// not called here.
CDocument* CMultiDocTemplate::CreateNewDocument() {
    if (!m_documentFactory) {
        return nullptr;
    }
    std::unique_ptr<CDocument> document = m_documentFactory();
    if (!document) {
        return nullptr;
    }
    document->m_template = this;
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

kvMDIChildFrame* CMultiDocTemplate::CreateNewFrame(CDocument* document, kvMDIChildFrame* /*other*/) {
    if (!m_frameFactory) {
        return nullptr;
    }
    std::unique_ptr<kvMDIChildFrame> made = m_frameFactory();
    if (!made) {
        return nullptr;
    }
    if (m_viewFactory) {
        std::unique_ptr<CView> view = m_viewFactory();
        if (view) {
            // Kept because release() gives the view away before AddView needs it.
            CView* raw = view.get();
            made->SetView(view.release());
            if (document != nullptr) {
                document->AddView(raw);
            }
        }
    }
    kvMDIChildFrame* frame = made.get();
    kvAppFrame* main = KVGetApp()->MainWindow();
    if (main != nullptr) {
        // The MDI area owns its children.
        main->AddChild(made.release());
        // The frame stays hidden until InitialUpdateFrame shows it, after its views had their
        // first update.
        frame->hide();
    } else {
        // Outside an MDI area the frame deletes itself when it is closed or destroyed.
        static_cast<void>(made.release());
    }
    if (document != nullptr) {
        // A further frame renumbers the earlier ones too: "Ledger" becomes "Ledger:1" once the
        // second opens.
        document->UpdateFrameTitles();
    }
    return frame;
}

void CMultiDocTemplate::InitialUpdateFrame(kvMDIChildFrame* frame, CDocument* document, bool makeVisible) {
    if (frame == nullptr) {
        return;
    }
    // Updates the views at any depth below the frame before it is shown, so that it does not
    // appear with views not yet set up.
    for (CView* view : frame->findChildren<CView*>()) {
        view->OnInitialUpdate();
    }
    if (document != nullptr) {
        document->UpdateFrameTitles();
    }
    if (makeVisible) {
        if (!frame->isVisible()) {
            frame->show();
        }
        frame->MDIActivate();
    }
}

std::vector<CDocument*> CMultiDocTemplate::GetDocuments() const {
    std::vector<CDocument*> documents;
    documents.reserve(m_documents.size());
    for (const auto& document : m_documents) {
        documents.push_back(document.get());
    }
    return documents;
}

void CMultiDocTemplate::RemoveDocument(CDocument* document) {
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const auto& owned) { return owned.get() == document; });
    if (found == m_documents.end()) {
        return;
    }
    // Taken out of the list first, so that nothing the document's destruction triggers finds it.
    std::unique_ptr<CDocument> owned = std::move(*found);
    m_documents.erase(found);
    // The document is deleted when `owned` goes out of scope. With its template cleared, nothing
    // it does while being destroyed can lead back here.
    owned->m_template = nullptr;
}

bool CMultiDocTemplate::IsInDocManager() const {
    return kvDocManager::Instance().HasDocTemplate(this);
}

kvDocManager& kvDocManager::Instance() {
    static kvDocManager manager;
    return manager;
}

void kvDocManager::AddDocTemplate(CMultiDocTemplate* docTemplate) {
    // Refusing duplicates keeps GetOpenDocuments from listing a template's documents twice.
    if (docTemplate != nullptr && !HasDocTemplate(docTemplate)) {
        m_templates.push_back(docTemplate);
    }
}

void kvDocManager::RemoveDocTemplate(CMultiDocTemplate* docTemplate) {
    m_templates.erase(std::remove(m_templates.begin(), m_templates.end(), docTemplate), m_templates.end());
}

bool kvDocManager::HasDocTemplate(const CMultiDocTemplate* docTemplate) const {
    return std::find(m_templates.begin(), m_templates.end(), docTemplate) != m_templates.end();
}

// Lists documents by template in the order of registration, then in the order of creation. The
// pointers are a snapshot: closing a document leaves its entry dangling.
std::vector<CDocument*> kvDocManager::GetOpenDocuments() const {
    std::vector<CDocument*> documents;
    for (const CMultiDocTemplate* docTemplate : m_templates) {
        const std::vector<CDocument*> own = docTemplate->GetDocuments();
        documents.insert(documents.end(), own.begin(), own.end());
    }
    return documents;
}

void AddDocTemplate(CMultiDocTemplate* docTemplate) {
    kvDocManager::Instance().AddDocTemplate(docTemplate);
}
