#pragma once
// Process-wide instances: one idiom for every `shared()` of the system.
//
//   class KTForex {
//   public:
//       static KTForex& shared() { return foundation::Shared<KTForex>::ref(); }
//       static std::shared_ptr<KTForex> makeShared();   // optional: how the default is made
//   };
//
// The default instance is made on first use (thread-safe) and never destroyed: worker threads
// may reach it while the process exits. Tests replace it for a scope with
// `foundation::Shared<T>::Override`; the replaced instance stays alive until the override ends,
// so references handed out before stay valid.
#include <concepts>
#include <memory>
#include <mutex>
#include <utility>

namespace foundation {

template <class T>
concept HasMakeShared = requires {
    { T::makeShared() } -> std::convertible_to<std::shared_ptr<T>>;
};

template <class T> class Shared {
  public:
    // The current instance (an override if one is installed), made on first use.
    static std::shared_ptr<T> get() {
        Slot& s = slot();
        std::lock_guard lock(s.mutex);
        if (!s.current) {
            if (!s.original) s.original = makeDefault();
            s.current = s.original;
        }
        return s.current;
    }

    // The current instance by reference. The default lives for the whole process; an
    // override lives until its scope ends.
    static T& ref() { return *get(); }

    // Installs `instance` as the shared one until destroyed, then restores the previous one.
    class Override {
      public:
        explicit Override(std::shared_ptr<T> instance) {
            Slot& s = slot();
            std::lock_guard lock(s.mutex);
            previous_ = std::move(s.current);
            s.current = std::move(instance);
        }
        ~Override() {
            Slot& s = slot();
            std::lock_guard lock(s.mutex);
            s.current = std::move(previous_);
        }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

      private:
        std::shared_ptr<T> previous_;
    };

  private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<T> current;
        std::shared_ptr<T> original; // keeps the default alive for the whole process
    };

    static Slot& slot() {
        static Slot* s = new Slot; // never destroyed
        return *s;
    }

    static std::shared_ptr<T> makeDefault() {
        if constexpr (HasMakeShared<T>)
            return T::makeShared();
        else
            return std::make_shared<T>();
    }
};

} // namespace foundation
