#pragma once

#include "MessageSeam.h"

#include <memory>

// Installs a recording message seam for its lifetime and puts back the seam
// it replaced when it ends.
class RecordingSeamScope
{
public:
    RecordingSeamScope()
    {
        auto seam = std::make_unique<RecordingMessageSeam>();
        m_seam = seam.get();
        m_previous = MessageSeam::Install(std::move(seam));
    }
    ~RecordingSeamScope() { MessageSeam::Install(std::move(m_previous)); }
    RecordingSeamScope(const RecordingSeamScope &) = delete;
    RecordingSeamScope &operator=(const RecordingSeamScope &) = delete;

    RecordingMessageSeam *operator->() const { return m_seam; }

private:
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previous;
};
