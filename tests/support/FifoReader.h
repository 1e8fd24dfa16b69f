#pragma once

#include <string>
#include <thread>

// A FIFO with a reader on its own thread that collects what writers send through it, for tests
// of writers that must write through a FIFO rather than replace it. The object also holds the
// FIFO open for writing until Collected(), so that a writer's open() never waits and a writer
// that replaces the FIFO instead cannot leave the reader waiting for ever.
class CFifoReader {
public:
    // Makes the FIFO at the path; throws std::system_error when it cannot.
    explicit CFifoReader(std::string path);
    ~CFifoReader();
    CFifoReader(const CFifoReader&) = delete;
    CFifoReader& operator=(const CFifoReader&) = delete;

    // Everything written through the FIFO by writers that have closed it by now. Call it once.
    std::string Collected();

private:
    std::string m_path;
    int m_holdingFd = -1;
    std::string m_bytes;
    std::thread m_reader;
};
