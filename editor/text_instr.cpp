#include "editor/text_instr.h"

#include <algorithm>

#include "editor/record_cast.h"

TextInstr::TextInstr() : m_record(std::make_unique<IOTextInstrClass>()) {}

TextInstr::TextInstr(const TextInstr& other)
    : Instr(other), m_record(other.m_record ? std::make_unique<IOTextInstrClass>(*other.m_record) : nullptr),
      m_caretElement(other.m_caretElement), m_caretRun(other.m_caretRun), m_caretOffset(other.m_caretOffset) {
    // The record copy's own chunks copy the source record's list, which lags behind the source's
    // elements until its next numbering; the copy lists its copied elements instead.
    if (m_record) {
        m_record->m_textChunks.clear();
    }
    for (const Element& element : other.m_elements) {
        Element copy;
        for (const std::unique_ptr<IOTextChunkClass>& chunk : element) {
            copy.push_back(std::make_unique<IOTextChunkClass>(*chunk));
            if (m_record) {
                m_record->m_textChunks.emplace_back(copy.back().get());
            }
        }
        m_elements.push_back(std::move(copy));
    }
}

TextInstr::~TextInstr() {
    ReleaseRecordChunks();
}

void TextInstr::ReleaseRecordChunks() {
    if (m_record) {
        empty_without_deleting(m_record->m_textChunks);
    }
}

int TextInstr::LastPosition() {
    int positions = static_cast<int>(m_elements.size()) - 1;
    for (const Element& element : m_elements) {
        for (std::size_t run = 1; run < element.size(); ++run) {
            positions +=
                element[run]->IsTextField() ? 1 : static_cast<int>(element[run]->GetTextString().size());
        }
    }
    return std::max(positions, 0);
}

void TextInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    ReleaseRecordChunks();
    m_record = record_of_class<IOTextInstrClass>(std::move(record));
    if (!m_record) {
        return;
    }
    // Chunks of the new list that no element holds (LoadElements left them out) are kept with the
    // dropped heads, so that everything the list holds is owned here.
    for (const std::unique_ptr<IOTextChunkClass>& chunk : m_record->m_textChunks) {
        if (!Holds(chunk.get())) {
            m_dropped.emplace_back(chunk.get());
        }
    }
}

bool TextInstr::Holds(const IOTextChunkClass* chunk) const {
    auto same = [&](const std::unique_ptr<IOTextChunkClass>& held) { return held.get() == chunk; };
    if (std::any_of(m_dropped.begin(), m_dropped.end(), same)) {
        return true;
    }
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const Element& element) {
        return std::any_of(element.begin(), element.end(), same);
    });
}

IOInstrClass* TextInstr::DetachIOInstr() {
    // The record's list owns its chunks from now on.
    for (Element& element : m_elements) {
        for (std::unique_ptr<IOTextChunkClass>& chunk : element) {
            static_cast<void>(chunk.release());
        }
    }
    for (std::unique_ptr<IOTextChunkClass>& head : m_dropped) {
        static_cast<void>(head.release());
    }
    m_elements.clear();
    m_dropped.clear();
    return m_record.release();
}

void TextInstr::SetNumber(std::uint16_t number) {
    Instr::SetNumber(number);
    if (m_record) {
        empty_without_deleting(m_record->m_textChunks);
        for (const Element& element : m_elements) {
            for (const std::unique_ptr<IOTextChunkClass>& chunk : element) {
                m_record->m_textChunks.emplace_back(chunk.get());
            }
        }
    }
    m_dropped.clear();
}

void TextInstr::LoadElements(IOTextInstrClass& record) {
    // The chunks of the record held so far belong to the elements being replaced.
    ReleaseRecordChunks();
    m_elements.clear();
    m_dropped.clear();
    Element building;
    auto close = [&]() {
        if (building.size() > 1) {
            m_elements.push_back(std::move(building));
        } else if (!building.empty()) {
            m_dropped.push_back(std::move(building.front()));
        }
        building.clear();
    };
    for (const std::unique_ptr<IOTextChunkClass>& chunk : record.m_textChunks) {
        if (chunk->IsAttribChange()) {
            close();
            building.emplace_back(chunk.get());
        } else {
            if (building.empty()) {
                building.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::LeftJustified, 0));
            }
            building.emplace_back(chunk.get());
        }
    }
    close();
}

bool TextInstr::HasAccumulatorField() const {
    for (const Element& element : m_elements) {
        for (const std::unique_ptr<IOTextChunkClass>& chunk : element) {
            if (chunk->IsTextField() && chunk->GetTextFieldID() == kAccumulatorTextField) {
                return true;
            }
        }
    }
    return false;
}
