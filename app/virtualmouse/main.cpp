// talvane-virtual-mouse: a stand-in for the mouse and its receiver, reached by Talvane's
// virtual HID back end through a folder of sockets.

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/device/VirtualHidProtocol.h"
#include "app/virtualmouse/VirtualBluez.h"
#include "app/virtualmouse/VirtualMouse.h"

namespace {

// Simulates a HID mouse and its receiver as Unix sockets in a folder for the program's virtual HID
// back end, and serves them from one poll loop. Server owns every interface the model can show. It
// presents a subset by binding NAME.sock and then atomically writing NAME.hid, and withdraws one
// by removing both; Presented ties each shown interface to its listening socket and its accepted
// clients. Feature requests from clients go to VirtualMouse, whose input reports come back through
// Emit to the clients of that interface, and requests, answers and input reports are logged.
// Standard input drives plugging, mode changes and mouse events line by line, and an optional
// VirtualBluez mirrors the battery while the Bluetooth link is plugged.
const char* const kHelp =
    "Usage: talvane-virtual-mouse [--dir DIR] [--mode MODE] [--model TYPE] [--state FILE]\n"
    "                             [--log FILE] [--bluez-bus ADDRESS]\n"
    "\n"
    "Plays a Talvane mouse and its 2.4 GHz receiver for the program's virtual HID back end.\n"
    "Each HID interface appears in DIR as NAME.sock (the device) and NAME.hid (its identity);\n"
    "an interface that appears or vanishes is a device plugged in or unplugged.\n"
    "\n"
    "  --dir DIR      folder of the interfaces (default: $TALVANE_VIRTUAL_HID_DIR)\n"
    "  --mode MODE    cable, receiver, bluetooth or cable+receiver (default: cable)\n"
    "  --model TYPE   101 Talvane Veyra, 102 Talvane Veyra Lite (default: 101)\n"
    "  --state FILE   the onboard memory, kept across runs (default: DIR/virtual-mouse.state)\n"
    "  --log FILE     one line per report (default: DIR/virtual-mouse.log):\n"
    "                 ms since start, '>' to the device or '<' from it, interface,\n"
    "                 set-feature, get-feature or input, and the bytes in hexadecimal\n"
    "  --bluez-bus ADDRESS\n"
    "                 play the desktop's Bluetooth service (org.bluez) on this D-Bus, so\n"
    "                 that its battery is seen over Bluetooth LE (default: none)\n"
    "\n"
    "Commands on standard input, one a line (end of input quits too):\n"
    "  plug [cable|receiver|bluetooth]    plug in the interfaces (default: those of the mode)\n"
    "  unplug [cable|receiver|bluetooth]  unplug them\n"
    "  mode MODE                          change the connection\n"
    "  dpi-button                         press the DPI button (next level)\n"
    "  sleep, wake                        the mouse behind the receiver sleeps or wakes\n"
    "  battery LEVEL [charging]           battery level 0-100, charging or not\n"
    "  factory-reset                      reset the onboard memory\n"
    "  dump                               print the onboard memory as the state file holds it\n"
    "  quit\n";

// One interface while it is plugged in: the entry is created by Present and erased by Unplug after
// Withdraw has closed its descriptors.
struct Presented {
    // Points into Server::interfaces_, whose unique_ptr elements keep the address fixed for the
    // Server's lifetime.
    VirtualInterface* iface = nullptr;
    // The SOCK_SEQPACKET socket bound at DIR/NAME.sock.
    int listenFd = -1;
    // Accepted connections; each receives every input report of this interface and is closed by
    // Withdraw or when it hangs up.
    std::vector<int> clients;
};

class Server {
public:
    // Member order matters here: memory_ is declared before mouse_, so the reference mouse_
    // receives is to a constructed object, and log_ and start_ exist before Emit can log. The
    // mouse gets two callbacks: one sends an input report to an interface's clients, the other
    // writes the memory back to the state file.
    Server(std::string dir, int model, std::string statePath, std::string logPath,
           VirtualBluez* bluez)
        : dir_(std::move(dir)),
          statePath_(std::move(statePath)),
          log_(logPath, std::ios::app),
          start_(std::chrono::steady_clock::now()),
          mouse_(
              model, memory_, [this](VirtualInterface& v, const Bytes& b) { Emit(v, b); },
              [this] { memory_.Save(statePath_); }),
          bluez_(bluez) {
        memory_.Load(statePath_);
        // Interfaces of all three links are built once; plugging and unplugging only present or
        // withdraw them, so the same objects are reused across plugs.
        for (Link link : {Link::Cable, Link::Receiver, Link::Bluetooth}) {
            for (VirtualInterface& v : VirtualMouse::InterfacesFor(link, model)) {
                interfaces_.push_back(std::make_unique<VirtualInterface>(std::move(v)));
            }
        }
        if (bluez_ != nullptr) {
            // Paired, as BlueZ keeps a mouse it has bonded with, whether connected or not.
            const HidInterfaceInfo ids =
                VirtualMouse::InterfacesFor(Link::Bluetooth, model).front().descriptor.info;
            // Four hex digits per field, e.g. vendor 0x1A2B, product 0x0003 and release 0x0100
            // give usb:v1A2Bp0003d0100.
            char modalias[32];
            std::snprintf(modalias, sizeof modalias, "usb:v%04Xp%04Xd%04X", ids.vendor_id,
                          ids.product_id, ids.release_number);
            // The object path differs only in its last part between model 102 and the other model,
            // so the two appear as separate paired devices.
            bluezPath_ =
                std::string("/org/bluez/hci0/dev_C0_FF_EE_34_34_") + (model == 102 ? "02" : "01");
            bluez_->AddDevice(bluezPath_, modalias);
        }
    }

    // Removes every socket and descriptor file this run put in the folder.
    ~Server() {
        for (Link link : {Link::Cable, Link::Receiver, Link::Bluetooth}) {
            Unplug(link);
        }
    }

    // Returns false without touching links for an unknown word; cable+receiver is the only mode
    // with two links.
    static bool ParseMode(const std::string& text, std::vector<Link>& links) {
        if (text == "cable") {
            links = {Link::Cable};
        } else if (text == "receiver") {
            links = {Link::Receiver};
        } else if (text == "bluetooth") {
            links = {Link::Bluetooth};
        } else if (text == "cable+receiver") {
            links = {Link::Cable, Link::Receiver};
        } else {
            return false;
        }
        return true;
    }

    // Withdraws every link first, even those in the new mode, so a mode change looks to the back
    // end like a full unplug followed by a fresh plug.
    void SetMode(const std::vector<Link>& links) {
        for (Link link : {Link::Cable, Link::Receiver, Link::Bluetooth}) {
            Unplug(link);
        }
        mode_ = links;
        for (Link link : links) {
            Plug(link);
        }
    }

    // Presents each interface of the link that is not yet shown, so plugging twice creates no
    // duplicates, and then tells the mouse the new set.
    void Plug(Link link) {
        // The battery is there before the interface that makes the program look for it.
        if (link == Link::Bluetooth && bluez_ != nullptr) {
            bluez_->SetBattery(bluezPath_, memory_.battery);
        }
        for (auto& v : interfaces_) {
            if (v->link == link && !IsPresent(v.get())) {
                Present(v.get());
            }
        }
        UpdatePresent();
    }

    // Entries are scanned from the end so that erasing one leaves the indexes still to visit
    // unchanged.
    void Unplug(Link link) {
        for (size_t i = presented_.size(); i-- > 0;) {
            if (presented_[i].iface->link == link) {
                Withdraw(presented_[i]);
                presented_.erase(presented_.begin() + static_cast<long>(i));
            }
        }
        // The battery entry is removed whether or not a Bluetooth interface was present.
        if (link == Link::Bluetooth && bluez_ != nullptr) {
            bluez_->RemoveBattery(bluezPath_);
        }
        UpdatePresent();
    }

    // Serves sockets and standard input until end of input or a quit command, returning 0, or a
    // poll failure, returning 1.
    int Run() {
        std::string pendingInput;
        while (true) {
            // Rebuilt each pass because commands and hangups change the set of descriptors;
            // standard input is always slot 0.
            std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
            for (const Presented& p : presented_) {
                fds.push_back({p.listenFd, POLLIN, 0});
                for (int c : p.clients) {
                    fds.push_back({c, POLLIN, 0});
                }
            }
            // A signal interrupting the wait is retried; any other poll error ends the run.
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return 1;
            }
            // Connections first: a device opened before a command gets its reports.
            for (size_t at = 1; at < fds.size(); ++at) {
                // Any event, hangup or error included, goes to Serve, where a failed recv drops
                // the client.
                if (fds[at].revents != 0) {
                    Serve(fds[at].fd);
                }
            }
            // POLLHUP is included so a closed input pipe is read once more, returns 0 and ends the
            // run.
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                char buffer[512];
                ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0) {
                    return 0;
                }
                // One read may hold several lines or part of one; the rest waits in pendingInput
                // for its newline, so a final line without one is never run.
                pendingInput.append(buffer, static_cast<size_t>(n));
                size_t end;
                while ((end = pendingInput.find('\n')) != std::string::npos) {
                    std::string line = pendingInput.substr(0, end);
                    pendingInput.erase(0, end + 1);
                    // A quit stops at once; lines after it in the same read are discarded.
                    if (!Command(line)) {
                        return 0;
                    }
                }
            }
        }
    }

private:
    // Keeps the battery on the bus updated only while the link is plugged.
    bool BluetoothPlugged() const {
        for (const Presented& p : presented_) {
            if (p.iface->link == Link::Bluetooth) {
                return true;
            }
        }
        return false;
    }

    // Compared by address, since each interface exists once in interfaces_.
    bool IsPresent(const VirtualInterface* v) const {
        for (const Presented& p : presented_) {
            if (p.iface == v) {
                return true;
            }
        }
        return false;
    }

    // Gives the mouse exactly the presented interfaces, in presentation order.
    void UpdatePresent() {
        std::vector<VirtualInterface*> present;
        for (const Presented& p : presented_) {
            present.push_back(p.iface);
        }
        mouse_.SetPresent(present);
    }

    // e.g. DIR /tmp/hid and name mouse0 give /tmp/hid/mouse0, to which the socket and descriptor
    // suffixes are added.
    std::string Base(const VirtualInterface* v) const { return dir_ + "/" + v->name; }

    // Failures are reported on standard error and leave the interface unplugged with no descriptor
    // file.
    void Present(VirtualInterface* v) {
        std::string socketPath = Base(v) + VirtualHid::kSocketSuffix;
        sockaddr_un address{};
        // sun_path must hold the path and its terminating NUL, hence >=.
        if (socketPath.size() >= sizeof address.sun_path) {
            std::cerr << "talvane-virtual-mouse: folder path too long for a socket\n";
            return;
        }
        // A socket file left from an earlier run would make bind fail with the address in use.
        unlink(socketPath.c_str());
        // Sequenced packets keep messages whole, so one recv reads exactly one request.
        int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        // Up to 8 connections may wait to be accepted.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 8) != 0) {
            std::cerr << "talvane-virtual-mouse: cannot listen on " << socketPath << ": "
                      << std::strerror(errno) << "\n";
            if (fd >= 0) {
                close(fd);
            }
            return;
        }
        // The descriptor appears whole, and only once the socket listens.
        std::string temporary = dir_ + "/." + v->name + ".hid.tmp";
        {
            // The scope closes the stream, flushing it before the rename.
            std::ofstream out(temporary, std::ios::trunc);
            out << VirtualHid::FormatDescriptor(v->descriptor);
        }
        // rename replaces any existing descriptor in one step, so a watcher sees either no file or
        // a complete one.
        std::rename(temporary.c_str(), (Base(v) + VirtualHid::kDescriptorSuffix).c_str());
        v->answers.clear();
        // Added only once the socket listens and the descriptor is in place.
        presented_.push_back({v, fd, {}});
    }

    // The descriptor goes first, so the interface vanishes before its socket stops answering; the
    // caller erases the entry from presented_.
    void Withdraw(Presented& p) {
        unlink((Base(p.iface) + VirtualHid::kDescriptorSuffix).c_str());
        for (int c : p.clients) {
            close(c);
        }
        close(p.listenFd);
        unlink((Base(p.iface) + VirtualHid::kSocketSuffix).c_str());
    }

    // A listener's event accepts a client; a client's event reads and answers one message; a
    // descriptor matching neither, such as one closed earlier this pass, is ignored.
    void Serve(int fd) {
        for (Presented& p : presented_) {
            if (p.listenFd == fd) {
                // A failed accept is dropped; the listener stays in the poll set and is tried
                // again on its next event.
                int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    p.clients.push_back(client);
                }
                return;
            }
            for (size_t i = 0; i < p.clients.size(); ++i) {
                if (p.clients[i] != fd) {
                    continue;
                }
                uint8_t message[VirtualHid::kMaxMessage];
                // One message per call; a longer one is cut to kMaxMessage bytes.
                ssize_t n = recv(fd, message, sizeof message, 0);
                // Zero means the peer closed; an error is treated the same way.
                if (n <= 0) {
                    close(fd);
                    p.clients.erase(p.clients.begin() + static_cast<long>(i));
                    return;
                }
                Handle(p, fd, Bytes(message, message + n));
                return;
            }
        }
    }

    // Byte 0 of the message is the request kind and the rest the report; the reply is kReply, a
    // status byte and, for a successful get, the answer. E.g. a get answered with 03 01 gives
    // kReply 01 03 01, and a refused set gives kReply 00. Any other kind gets kReply 00 unlogged.
    void Handle(Presented& p, int fd, const Bytes& message) {
        Bytes report(message.begin() + 1, message.end());
        Bytes reply{VirtualHid::kReply, 0};
        if (message[0] == VirtualHid::kSetFeature) {
            Log('>', *p.iface, "set-feature", report);
            reply[1] = mouse_.SetFeature(*p.iface, report) ? 1 : 0;
        } else if (message[0] == VirtualHid::kGetFeature) {
            Log('>', *p.iface, "get-feature", report);
            Bytes answer = mouse_.GetFeature(*p.iface, report);
            if (!answer.empty()) {
                Log('<', *p.iface, "get-feature", answer);
                reply[1] = 1;
                reply.insert(reply.end(), answer.begin(), answer.end());
            }
        }
        // MSG_NOSIGNAL keeps a departed client from raising SIGPIPE; the send result is not
        // checked.
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    // Called by mouse_; the report is made exactly 21 bytes, zero-filled or cut, logged, and sent
    // behind a kInput byte to the clients of that interface only.
    void Emit(VirtualInterface& v, const Bytes& report) {
        Bytes padded = report;
        padded.resize(21, 0);
        Log('<', v, "input", padded);
        Bytes message{VirtualHid::kInput};
        message.insert(message.end(), padded.begin(), padded.end());
        for (Presented& p : presented_) {
            if (p.iface == &v) {
                for (int c : p.clients) {
                    // MSG_DONTWAIT keeps a client that does not read from blocking the loop; a
                    // report that does not fit is lost for that client.
                    send(c, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                }
            }
        }
    }

    // Writes e.g. "1520 > mouse0 set-feature 11 ff" for a two-byte set 1.52 s after start,
    // flushing each line so a reader following the file sees it at once.
    void Log(char direction, const VirtualInterface& v, const char* kind, const Bytes& bytes) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count();
        log_ << ms << ' ' << direction << ' ' << v.name << ' ' << kind;
        // Room for a space, two hex digits and the terminator.
        char hex[4];
        for (uint8_t b : bytes) {
            std::snprintf(hex, sizeof hex, " %02x", b);
            log_ << hex;
        }
        log_ << '\n';
        log_.flush();
    }

    // Runs one line and returns false only for quit. Recognised commands print "ok WORD", others
    // an error line; words after the third are ignored, and a blank line prints nothing.
    bool Command(const std::string& line) {
        std::istringstream in(line);
        std::string word, argument, extra;
        in >> word >> argument >> extra;
        std::vector<Link> links;
        if (word.empty()) {
            return true;
        }
        if (word == "quit") {
            return false;
        }
        if ((word == "plug" || word == "unplug") &&
            (argument.empty() || (ParseMode(argument, links) && links.size() == 1))) {
            for (Link link : argument.empty() ? mode_ : links) {
                word == "plug" ? Plug(link) : Unplug(link);
            }
        } else if (word == "mode" && ParseMode(argument, links)) {
            SetMode(links);
        } else if (word == "dpi-button") {
            mouse_.PressDpiButton();
        } else if (word == "sleep" || word == "wake") {
            mouse_.SetAwake(word == "wake");
        } else if (word == "battery" && !argument.empty() &&
                   argument.find_first_not_of("0123456789") == std::string::npos &&
                   (extra.empty() || extra == "charging")) {
            // Only plain digits pass, e.g. "battery 80 charging" gives level 80 and charging 1.
            mouse_.SetBattery(std::atoi(argument.c_str()), extra == "charging" ? 1 : 0);
            // The bus copy follows memory_.battery as the mouse set it, and only while a Bluetooth
            // interface is plugged; Plug refreshes it on the next plug.
            if (bluez_ != nullptr && BluetoothPlugged()) {
                bluez_->SetBattery(bluezPath_, memory_.battery);
            }
        } else if (word == "factory-reset") {
            mouse_.FactoryReset();
        } else if (word == "dump") {
            std::cout << memory_.Serialise();
        } else if (word == "help") {
            std::cout << kHelp;
        } else {
            // Also reached by known commands with bad arguments, such as "mode foo" or "battery
            // x".
            std::cout << "error: unknown command: " << line << std::endl;
            return true;
        }
        std::cout << "ok " << word << std::endl;
        return true;
    }

    std::string dir_;
    std::string statePath_;
    // Opened for append, so the logs of successive runs follow one another.
    std::ofstream log_;
    // Origin of the milliseconds in each log line.
    std::chrono::steady_clock::time_point start_;
    MouseMemory memory_;
    VirtualMouse mouse_;
    // unique_ptr keeps each interface at a fixed address for the raw pointers in presented_ and
    // those given to the mouse.
    std::vector<std::unique_ptr<VirtualInterface>> interfaces_;
    std::vector<Presented> presented_;
    // Links used by plug and unplug without an argument; set only by SetMode.
    std::vector<Link> mode_;
    // Not owned; null when no bus was given or it could not be served.
    VirtualBluez* bluez_;
    // Set only when bluez_ is non-null.
    std::string bluezPath_;
};

}  // namespace

// Exit status: 0 after help, end of input or quit; 2 for bad options; 1 when the folder cannot be
// created or polling fails.
int main(int argc, char** argv) {
    std::string dir;
    // The environment only gives the default; --dir overrides it.
    if (const char* env = std::getenv("TALVANE_VIRTUAL_HID_DIR")) {
        dir = env;
    }
    // Only by option: a program that looks for BlueZ on $TALVANE_BLUEZ_BUS and starts a
    // virtual mouse must not make it claim that bus.
    std::string bluezBus;
    std::string mode = "cable", state, log;
    int model = 101;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as this option's value, exiting with status 2 when none is left.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "talvane-virtual-mouse: " << arg << " needs a value\n";
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (arg == "--dir") {
            value(dir);
        } else if (arg == "--mode") {
            value(mode);
        } else if (arg == "--model") {
            value(text);
            // A non-numeric value gives 0 and is refused below with the other unknown models.
            model = std::atoi(text.c_str());
        } else if (arg == "--state") {
            value(state);
        } else if (arg == "--log") {
            value(log);
        } else if (arg == "--bluez-bus") {
            value(bluezBus);
        } else {
            std::cerr << "talvane-virtual-mouse: unknown option " << arg << "\n" << kHelp;
            return 2;
        }
    }
    std::vector<Link> links;
    if (!Server::ParseMode(mode, links)) {
        std::cerr << "talvane-virtual-mouse: unknown mode " << mode << "\n";
        return 2;
    }
    if (model != 101 && model != 102) {
        std::cerr << "talvane-virtual-mouse: unknown model " << model << " (101 or 102)\n";
        return 2;
    }
    if (dir.empty()) {
        std::cerr
            << "talvane-virtual-mouse: no folder: give --dir or set TALVANE_VIRTUAL_HID_DIR\n";
        return 2;
    }
    std::error_code error;
    // Creates missing parents too; an existing folder is not an error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "talvane-virtual-mouse: cannot create " << dir << ": " << error.message()
                  << "\n";
        return 1;
    }
    // A write to a closed peer then fails with EPIPE instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<VirtualBluez> bluez;
    if (!bluezBus.empty()) {
        bluez = std::make_unique<VirtualBluez>(bluezBus);
        if (!bluez->Ready()) {
            // The mouse itself still works; only its battery is not seen over Bluetooth LE.
            std::cerr << "talvane-virtual-mouse: cannot serve org.bluez on " << bluezBus << "\n";
            bluez.reset();
        }
    }
    Server server(dir, model, state.empty() ? dir + "/virtual-mouse.state" : state,
                  log.empty() ? dir + "/virtual-mouse.log" : log, bluez.get());
    // The ready file exists only from the first presentation until the loop ends; one left by an
    // earlier run is removed first so it never signals this run too early.
    const std::string ready = dir + "/" + VirtualHid::kReadyFile;
    unlink(ready.c_str());
    server.SetMode(links);
    // Created empty after SetMode, so its presence means the initial interfaces are in place.
    std::ofstream(ready).close();
    // server outlives the ready file; its destructor then unplugs everything.
    const int code = server.Run();
    unlink(ready.c_str());
    return code;
}
