// For bench/startup.sh's STARTUP_WARM_MB: touches that many MB of anonymous memory on huge pages
// and ends, so that the start measured next finds the system's free memory as a machine in use
// has it. A virtual machine whose host takes back the guest's free memory (virtio-balloon free
// page reporting: free blocks of 2 MB and more go back to the host a few seconds after they are
// freed) otherwise gives every start memory that the host must first find again: on the machine
// the goals were measured on, 64 MB of huge pages took 0.3 ms a MB to touch right after the last
// process freed them and 1.2 to 1.6 ms a MB five seconds later.
#include <cstddef>
#include <cstdlib>

#include <sys/mman.h>

int main(int argc, char** argv)
{
    constexpr std::size_t kHugePage = 2u << 20;
    const std::size_t bytes = static_cast<std::size_t>(argc > 1 ? std::atoi(argv[1]) : 0) << 20;
    if (bytes == 0)
        return 0;
    void* mapped =
        ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return 1;
    const auto at = (reinterpret_cast<std::size_t>(mapped) + kHugePage - 1) & ~(kHugePage - 1);
    auto* begin = reinterpret_cast<char*>(at);
    ::madvise(begin, bytes, MADV_HUGEPAGE);
    for (std::size_t i = 0; i < bytes; i += 4096)
        begin[i] = 1;
    return 0;
}
