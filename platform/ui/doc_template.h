#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

class CDocument;
class CMultiDocTemplate;
class CView;
class kvMDIChildFrame;

// Documents, their views and the templates that make them, for the MDI child windows.
//
// A template makes documents, child frames and views through its three factories and keeps the
// documents it made, in the order it made them. A document knows its views; a view is a widget
// inside a child frame and knows its document. Closing or destroying a child frame destroys its
// views; a document whose last view goes is destroyed with it. The document manager knows the
// templates added to it; one that is not added (a template the program uses by itself) is never
// offered or used by it.
//
// A window opens in four steps: CreateNewDocument, CreateNewFrame (the frame, with a view on the
// document, in the main frame's MDI area but not yet shown), the program's own set-up of document and
// frame, then InitialUpdateFrame (the views' OnInitialUpdate, the frame shown and made current).

// A document: what one or more views show. Its title is the window text of its views' frames.
class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const std::string& GetTitle() const { return m_title; }
    // Sets the title and the window text of every frame that shows the document; when several
    // frames show it, each shows the title followed by ":1", ":2"... in the order of the views.
    virtual void SetTitle(const std::string& title);

    // A new, empty document's set-up; the base clears the modified flag and succeeds.
    virtual bool OnNewDocument();

    virtual bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // The views, in the order they were added.
    const std::vector<CView*>& Views() const { return m_views; }
    void AddView(CView* view);
    // Takes the view off the document; a document made by a template is destroyed with its last view
    // (the caller must not use it afterwards).
    void RemoveView(CView* view);

    // The template that made the document; null for one made otherwise.
    CMultiDocTemplate* GetDocTemplate() const { return m_template; }

    // Closes every frame that shows the document and destroys the document (when a template made
    // it; one made otherwise is left to its owner).
    virtual void OnCloseDocument();

    // Writes the window text of the views' frames from the title.
    void UpdateFrameTitles();

private:
    friend class CMultiDocTemplate;

    std::string m_title;
    bool m_modified = false;
    std::vector<CView*> m_views;
    CMultiDocTemplate* m_template = nullptr;
    bool m_closing = false;
};

// A view: a widget inside a child frame, showing one document.
class CView : public QWidget {
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    // The document; null once the document is gone.
    CDocument* GetDocument() const { return m_document; }
    // The child frame the view is in; null while it is in none.
    kvMDIChildFrame* GetParentFrame() const;

    // Called once by each InitialUpdateFrame of its frame, before the frame shows; the base
    // repaints the view.
    virtual void OnInitialUpdate();

private:
    friend class CDocument;

    CDocument* m_document = nullptr;
};

// A template of MDI documents: a resource id and the three factories.
class CMultiDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<kvMDIChildFrame>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CMultiDocTemplate(unsigned short resourceId, DocumentFactory document, FrameFactory frame,
                      ViewFactory view);
    // Destroys the documents it made (their frames are closed) and leaves the document manager.
    virtual ~CMultiDocTemplate();
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    unsigned short ResourceId() const { return m_resourceId; }

    // A new document, kept by the template (last in its list); null when the factory makes none.
    CDocument* CreateNewDocument();
    // A new child frame with a new view on `document` (when given), put into the main frame's MDI
    // area when there is a main frame; not shown. Null when the factory makes no frame. The frame is
    // owned by its MDI area, or, outside one, by the caller until it is closed (DestroyWindow).
    kvMDIChildFrame* CreateNewFrame(CDocument* document, kvMDIChildFrame* other = nullptr);
    // Runs OnInitialUpdate of each view in `frame` once, writes the frame's window text from the
    // document's title and, with `makeVisible`, shows the frame (as it is, maximised or not) and
    // makes it the current child.
    void InitialUpdateFrame(kvMDIChildFrame* frame, CDocument* document, bool makeVisible = true);

    // The documents the template made and that are still open, in the order they were made.
    std::vector<CDocument*> GetDocuments() const;
    // Destroys a document the template made (its views lose their document); others are left alone.
    void RemoveDocument(CDocument* document);

    // Whether the application's document manager knows the template.
    bool IsInDocManager() const;

private:
    unsigned short m_resourceId;
    DocumentFactory m_documentFactory;
    FrameFactory m_frameFactory;
    ViewFactory m_viewFactory;
    std::vector<std::unique_ptr<CDocument>> m_documents;
};

// The application's document manager: the templates added to it, in order. It does not own them;
// a template leaves it when destroyed.
class kvDocManager {
public:
    static kvDocManager& Instance();

    void AddDocTemplate(CMultiDocTemplate* docTemplate);
    void RemoveDocTemplate(CMultiDocTemplate* docTemplate);
    bool HasDocTemplate(const CMultiDocTemplate* docTemplate) const;
    // The templates it offers, in the order they were added.
    const std::vector<CMultiDocTemplate*>& DocTemplates() const { return m_templates; }
    // The open documents of its templates, template by template.
    std::vector<CDocument*> GetOpenDocuments() const;

private:
    std::vector<CMultiDocTemplate*> m_templates;
};

// Adds a template to the application's document manager (it stays the caller's).
void AddDocTemplate(CMultiDocTemplate* docTemplate);
