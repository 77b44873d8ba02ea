#pragma once

#include <memory>
#include <vector>

// The process's long-lived state in one place: one of each kind of service (the screen manager,
// the input tables, the asset store, the settings, the tick clock's shared count...), each made
// on its first use. Locator::reset() drops every one of them, newest first; the next use of each
// makes a fresh one, exactly as a new process would have it. Tests reset between cases instead of
// knowing every piece, and nothing else keeps process-wide state of its own.
class Locator {
public:
    template <typename Service>
    static Service& get()
    {
        // Looked up once per reset: the services are asked for on every tick.
        static Service* made = nullptr;
        static unsigned int madeIn = 0;
        if (!made || madeIn != generation()) {
            std::shared_ptr<Service> service(new Service());
            made = service.get();
            madeIn = generation();
            services().push_back(std::move(service));
        }
        return *made;
    }

    // Drops every service (the newest first, so that one may still use an older one as it goes).
    static void reset();

private:
    static unsigned int& generation();
    static std::vector<std::shared_ptr<void>>& services();
};
