/*
 * Tests the way of a photo from a camera through a device input and a session to a photo output
 * and its delegate. File cameras give pictures of one colour, so a red value tells which picture
 * arrived; a V4L2Camera over GStreamer's test source stands for a live device. Photos are
 * delivered asynchronously, so tests call waitUntilDelivered() before they read what the Recorder
 * noted. The remaining tests cover refusals: broken files, absent devices, interruptions and a
 * session without input.
 */
#include <array>
#include <cairo.h>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/media/CameraDevices.hpp"
#include "platform/media/CaptureSession.hpp"
#include "platform/media/FileCamera.hpp"
#include "platform/media/V4L2Camera.hpp"
#include "platform/testing/Testing.hpp"

namespace {

// A picture of one colour, so the picture a camera gives can be told apart.
graphics::Image solid(double red, int width = 40, int height = 30) {
    // The colour is opaque, so cairo's premultiplied pixels hold the plain colour values and can
    // be compared directly.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, red, 0.2, 0.2);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = graphics::Image::fromSurface(s, 1);
    cairo_surface_destroy(s);
    return image;
}

double redOf(const graphics::Image& image) {
    cairo_surface_flush(image.surface());
    auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image.surface()));
    return ((px[0] >> 16) & 0xff) / 255.0;
}

void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // The unnamed stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Notes the delegate calls in the order they come. `calls` grows over several captures, while
// `picture` and `error` hold the latest one only.
struct Recorder : media::PhotoCaptureDelegate {
    std::vector<std::string> calls;
    std::optional<graphics::Image> picture;
    std::optional<std::string> error;
    void willCapturePhoto(const media::PhotoSettings&) override { calls.push_back("will"); }
    void didCapturePhoto(const media::PhotoSettings&) override { calls.push_back("did"); }
    void didFinishProcessingPhoto(const media::CapturePhoto& photo,
                                  const std::optional<std::string>& e) override {
        calls.push_back("processed");
        picture = photo.pixelBuffer();
        error = e;
    }
    void didFinishCapture(const media::PhotoSettings&, const std::optional<std::string>&) override {
        calls.push_back("finished");
    }
};

// The red, green and blue bytes of one pixel.
std::array<int, 3> rgbAt(const graphics::Image& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    // Rows are stepped by the stride, which may be wider than the pixels need. x and y must lie
    // inside the image.
    const auto* row =
        cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
    const auto px = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff),
            static_cast<int>(px & 0xff)};
}

// GStreamer's test source in place of the device: colour bars, 320 × 240.
std::shared_ptr<media::V4L2Camera> testPatternCamera() {
    return std::make_shared<media::V4L2Camera>(media::V4L2Camera::Source{"videotestsrc", {}});
}

void expectColourBars(const std::optional<graphics::Image>& frame) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->height(), 240);
    // The first bars are white (or light grey), then yellow: the bytes are read in the right order.
    const auto white = rgbAt(*frame, 10, 40), yellow = rgbAt(*frame, 70, 40);
    // The upper part of the pattern has seven bars, each about 45.7 pixels wide at 320. So x = 10
    // is in the first and x = 70 in the second, which runs from about 46 to 91. Were red and blue
    // swapped, yellow would show a low red and a high blue.
    EXPECT_GT(white[0], 150);
    EXPECT_EQ(white[0], white[1]);
    EXPECT_EQ(white[1], white[2]);
    EXPECT_GT(yellow[0], 150);
    EXPECT_GT(yellow[1], 150);
    EXPECT_LT(yellow[2], 20);
}

} // namespace

TEST(FileCamera, TakesTheFilesOfAFolderInNameOrderAndStartsAgain) {
    varnel_testing::TempDir dir;
    // Written in reverse name order, so the order of creation can't pass for the order of names.
    // The text file must be left out.
    write(dir.path() / "b.jpg", solid(0.8).jpegData(1.0));
    write(dir.path() / "a.png", solid(0.2).pngData());
    write(dir.path() / "notes.txt", {'x'});
    media::FileCamera camera(dir.path());
    ASSERT_EQ(camera.files().size(), 2u);
    ASSERT_TRUE(camera.canOpen());
    std::vector<double> reds;
    // Three rounds over two files show the return to the first. The preview is taken before the
    // photo, since capturing moves on to the next file: 0.2, 0.8, then 0.2.
    for (int i = 0; i < 3; ++i) {
        auto preview = camera.previewFrame();
        auto photo = camera.capturePhoto();
        ASSERT_TRUE(preview && photo);
        EXPECT_NEAR(redOf(*preview), redOf(*photo), 0.02);
        EXPECT_EQ(photo->width(), 40);
        reds.push_back(redOf(*photo));
    }
    EXPECT_NEAR(reds[0], 0.2, 0.02);
    EXPECT_NEAR(reds[1], 0.8, 0.02); // decoded from JPEG
    EXPECT_NEAR(reds[2], 0.2, 0.02);
}

TEST(FileCamera, RefusesWhatCannotBeRead) {
    varnel_testing::TempDir dir;
    // Starts like a JPEG and breaks off. Such a file can be opened and fails only when the photo
    // is decoded, whereas a missing one can't be opened at all.
    write(dir.path() / "broken.jpg", {0xff, 0xd8, 0xff, 0xe0, 1, 2, 3});
    media::FileCamera broken(dir.path() / "broken.jpg");
    EXPECT_TRUE(broken.canOpen());
    EXPECT_FALSE(broken.capturePhoto()); // refused, the process goes on
    EXPECT_FALSE(media::FileCamera(dir.path() / "missing.png").canOpen());
    EXPECT_FALSE(graphics::Image::fromData({}));
}

TEST(CaptureSession, RunsOnlyWithACameraAndTellsEveryChange) {
    media::CaptureSession session;
    std::vector<bool> seen;
    // The token is kept in a local so that the observer stays registered for the whole test.
    auto token = session.observeRunning([&](bool running) { seen.push_back(running); });
    session.startRunning();
    EXPECT_FALSE(session.isRunning()); // no input yet

    auto camera = std::make_shared<media::FileCamera>(std::vector<graphics::Image>{solid(0.5)});
    auto input = media::CaptureDeviceInput::make(camera);
    ASSERT_TRUE(input);
    session.beginConfiguration();
    ASSERT_TRUE(session.canAddInput(*input));
    session.addInput(input);
    session.startRunning();
    EXPECT_FALSE(session.isRunning()); // still being configured
    session.commitConfiguration();
    session.startRunning();
    session.startRunning();
    session.stopRunning();
    // Only real changes are told: the two refused starts and the repeated start add nothing.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // A camera that refuses yields a null input, not an input that fails later.
    camera->setRefusesInput(true);
    EXPECT_FALSE(media::CaptureDeviceInput::make(camera));
}

TEST(CaptureSession, AnInterruptionStopsTheSessionAndSaysWhy) {
    media::CaptureSession session;
    session.addInput(media::CaptureDeviceInput::make(
        std::make_shared<media::FileCamera>(std::vector<graphics::Image>{solid(0.5)})));
    std::vector<std::pair<std::string, std::int64_t>> heard;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "", &session, [&](const foundation::Notification& n) {
            // -1 stands for a reason that is absent or no integer, so it can't be mistaken for the
            // 3 expected below.
            std::int64_t reason = -1;
            if (n.userInfo)
                if (auto it = n.userInfo->find(media::CaptureSession::interruptionReasonKey);
                    it != n.userInfo->end())
                    reason = it->second.integerValue().value_or(-1);
            heard.emplace_back(n.name, reason);
        });
    session.startRunning();
    session.interrupt(media::InterruptionReason::videoDeviceInUseByAnotherClient);
    EXPECT_FALSE(session.isRunning());
    // A start during an interruption is refused, not only the running session stopped.
    session.startRunning();
    EXPECT_FALSE(session.isRunning()); // the camera is taken
    session.endInterruption();
    EXPECT_TRUE(session.isRunning()); // stopped by the interruption, so it runs again
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0],
              (std::pair<std::string, std::int64_t>{media::CaptureSession::wasInterruptedNotification, 3}));
    EXPECT_EQ(heard[1].first, media::CaptureSession::interruptionEndedNotification);
}

TEST(PhotoOutput, DeliversThePhotoInOrderOrTheFailure) {
    media::CaptureSession session;
    auto camera = std::make_shared<media::FileCamera>(std::vector<graphics::Image>{solid(0.7)});
    auto output = std::make_shared<media::PhotoOutput>();
    // The output has a connection only once its session also has an input; here the output is
    // added first, so the later input has to make the connection.
    EXPECT_FALSE(output->hasVideoConnection());
    session.addOutput(output);
    session.addInput(media::CaptureDeviceInput::make(camera));
    ASSERT_TRUE(output->hasVideoConnection());

    auto recorder = std::make_shared<Recorder>();
    output->capturePhoto({}, recorder);
    // Without this wait the recorder would be read while the delivery may still be going on.
    output->waitUntilDelivered();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "did", "processed", "finished"}));
    ASSERT_TRUE(recorder->picture);
    EXPECT_NEAR(redOf(*recorder->picture), 0.7, 0.02);
    EXPECT_FALSE(recorder->error);

    camera->setFailsCapture(true);
    output->capturePhoto({}, recorder);
    output->waitUntilDelivered();
    // The first capture left a picture here, so its absence shows that the failure was delivered
    // too, with an empty photo.
    EXPECT_FALSE(recorder->picture);
    EXPECT_TRUE(recorder->error);

    // The output keeps no delegate alive.
    auto gone = std::make_shared<Recorder>();
    // A weak pointer watches the recorder without keeping it. After the reset only the output can
    // hold it, and it must have let go once delivery is over.
    std::weak_ptr<Recorder> weak = gone;
    output->capturePhoto({}, gone);
    gone.reset();
    output->waitUntilDelivered();
    EXPECT_TRUE(weak.expired());
}

TEST(CameraDevices, AFixedAnswerStandsInForTheSystem) {
    auto camera = std::make_shared<media::FileCamera>(std::vector<graphics::Image>{solid(0.1)});
    foundation::Shared<media::CameraDevices>::Override scope(std::make_shared<media::CameraDevices>(camera));
    // Compares pointers: it has to be this very camera, not one like it.
    EXPECT_EQ(media::CameraDevices::shared().backWideAngleCamera(), camera);
}

TEST(VideoCamera, TheRunningSessionDeliversARealFrameToThePhotoOutput) {
    auto camera = testPatternCamera();
    ASSERT_TRUE(camera->canOpen());
    media::CaptureSession session;
    auto output = std::make_shared<media::PhotoOutput>();
    session.addInput(media::CaptureDeviceInput::make(camera));
    session.addOutput(output);
    // Frames are announced on the camera's own thread, possibly after the photo took the frame.
    std::mutex mutex;
    // Mutex, condition and counter are declared before the token, so the token is destroyed first
    // and the callback's references stay valid as long as it is registered.
    std::condition_variable announced;
    int frames = 0;
    auto token = camera->observeFrames([&] {
        std::lock_guard lock(mutex);
        ++frames;
        announced.notify_all();
    });

    session.startRunning();
    EXPECT_TRUE(camera->isStreaming());
    auto recorder = std::make_shared<Recorder>();
    // Asked for right after the start, when perhaps no frame has come yet; the photo must succeed
    // all the same.
    output->capturePhoto({}, recorder);
    output->waitUntilDelivered();
    EXPECT_FALSE(recorder->error);
    expectColourBars(recorder->picture);
    {
        std::unique_lock lock(mutex);
        // The predicate is checked before sleeping, so a frame announced earlier isn't missed. Ten
        // seconds bound the wait if none comes.
        EXPECT_TRUE(announced.wait_for(lock, std::chrono::seconds(10), [&] { return frames >= 1; }));
    }
    expectColourBars(camera->previewFrame());

    session.stopRunning();
    EXPECT_FALSE(camera->isStreaming());
    // Stopped at the shutter, before the photo was taken: the last frame seen is the photo.
    const auto seen = camera->frameCount();
    expectColourBars(camera->capturePhoto());
    // An unchanged count shows that the photo was the kept frame and that the camera wasn't
    // started again for it.
    EXPECT_EQ(camera->frameCount(), seen);
    EXPECT_FALSE(camera->isStreaming());
}

TEST(VideoCamera, AnIdleCameraRunsForOnePhotoOnly) {
    auto camera = testPatternCamera();
    // This camera never streamed, so it has no earlier frame to give: it must start for the photo
    // and stop again afterwards.
    expectColourBars(camera->capturePhoto());
    EXPECT_FALSE(camera->isStreaming());
}

TEST(VideoCamera, AMissingDeviceGivesNoInputAndNoPhoto) {
    varnel_testing::TempDir dir;
    auto camera = std::make_shared<media::V4L2Camera>(dir.path() / "video0");
    EXPECT_FALSE(camera->canOpen());
    EXPECT_FALSE(media::CaptureDeviceInput::make(camera));
    // Long enough that waiting it out would be plain to see in the test's duration.
    camera->setFrameTimeout(std::chrono::seconds(30)); // a failure is told at once, not waited out
    EXPECT_FALSE(camera->capturePhoto());
    EXPECT_FALSE(camera->isStreaming());
}

TEST(CameraDevices, WithoutAVideoDeviceOrAPhotoThereIsNoCamera) {
    // Clears a setting of the user's environment, which would otherwise supply a camera.
    varnel_testing::ScopedEnv noFile("VARNEL_CAMERA_FILE", std::nullopt);
    varnel_testing::TempDir dev;
    // An ordinary file and a folder with the names of video devices: a matching name alone must
    // not make a camera.
    write(dev.path() / "video0", {'x'}); // not a device
    std::filesystem::create_directory(dev.path() / "video1");
    EXPECT_TRUE(media::V4L2Camera::captureDevices(dev.path()).empty());
    EXPECT_FALSE(media::CameraDevices(dev.path()).backWideAngleCamera());

    // A photo named by the user is the camera.
    write(dev.path() / "tag.png", solid(0.5).pngData());
    // Destroyed before `noFile`, so the variable is restored in reverse order. The folder still
    // has no video device, so the camera can only come from this file.
    varnel_testing::ScopedEnv file("VARNEL_CAMERA_FILE", (dev.path() / "tag.png").string());
    auto camera = media::CameraDevices(dev.path()).backWideAngleCamera();
    // ASSERT, because the next line dereferences the camera.
    ASSERT_TRUE(camera);
    EXPECT_NEAR(redOf(*camera->capturePhoto()), 0.5, 0.02);
}
