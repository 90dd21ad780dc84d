// KOVA audio engine: the calls the player makes to open, play, shape, look at
// and decode one audio file at a time.
//
// Conventions shared by every call:
//  - Every call returns int32_t. Unless a call says otherwise, 0 means failure
//    (callers often test only the low 16 bits) and non-zero means success.
//  - Paths are UTF-8.
//  - Records are plain little-endian structs whose layout is fixed (sizes are
//    checked below); text fields are NUL-padded byte arrays.
//  - Calls are made from one thread (the player's window thread). Decoding and
//    output run on the engine's own thread; apart from vbmp3_open (which may
//    scan the file) and vbmp3_free, no call waits for audio work.
//  - Times are whole seconds of the file's own time, so positions stay true at
//    any pitch or speed.
#pragma once

#include <cstddef>
#include <cstdint>

// Filled by vbmp3_open.
struct OpenInfo {
    char text1[128];       // engine's own text: the file name without folder
    char text2[128];       // engine's own text: a short format description
    int32_t channels;      // 2 = stereo, 1 = mono (as the file is)
    int32_t bitRate;       // kbit/s; the average for VBR files
    int32_t samplingRate;  // Hz, the file's own rate
    int32_t totalSec;      // whole seconds
};
static_assert(sizeof(OpenInfo) == 272);

// Filled by vbmp3_getMpegInfo: fourteen int32_t in this order.
struct MpegInfo {
    int32_t version;       // 1, 2, or 3 for MPEG 2.5
    int32_t layer;         // 1, 2 or 3
    int32_t crc;           // header protection bit: 0 means the frames carry a CRC
    int32_t privateBit;    // 1 set
    int32_t mode;          // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int32_t copyright;     // 1 set
    int32_t original;      // 1 set
    int32_t emphasis;      // 0 none, 1 50/15 ms, 2 reserved, 3 CCITT J.17
    int32_t vbrKind;       // 0 constant, 1 variable, 2 average bit rate
    int32_t bitRate;       // kbit/s; the average for VBR files
    int32_t samplingRate;  // Hz
    int32_t fileSize;      // bytes (the whole file, capped at INT32_MAX)
    int32_t frames;        // number of frames
    int32_t totalSec;      // whole seconds
};
static_assert(sizeof(MpegInfo) == 14 * 4);

// Decode options (vbmp3_getDecodeOption / vbmp3_setDecodeOption).
struct DecodeOption {
    // Divides the output rate by 2^Sampling: 0 the file's rate (44.1 kHz for a
    // 44.1 kHz file), 1 half (22.05 kHz), 2 a quarter (11.025 kHz). 0..2.
    // MPEG output goes no lower than 8 kHz: a file whose divided rate would
    // be lower (MPEG-2.5 at 8 or 11.025 kHz) plays at the nearest division
    // that exists. Lengths and positions stay in the file's own samples.
    int32_t Sampling;
    // 0 stereo or mono as the file is; 1 every file is mixed down to mono.
    int32_t Channel;
    // Size in bytes of one block handed to the sound output (how much audio
    // the engine processes per step). Smaller blocks mean smaller, more
    // frequent steps. 1024..1048576; default 24000.
    int32_t OutRate;
};
static_assert(sizeof(DecodeOption) == 12);

// Engine options (vbmp3_getVbmp3Option / vbmp3_setVbmp3Option).
// One "frame" here is 1152 samples at the output rate (one MPEG-1 Layer 3 frame,
// about 26 ms at 44.1 kHz).
struct Vbmp3Option {
    // Decode-ahead: how many frames of decoded audio the engine keeps ready
    // before the output. 1..500; default 30 (about 0.8 s at 44.1 kHz).
    int32_t InFlame;
    // Output buffer: how many frames the sound output holds (the latency of
    // what you hear, and of the spectrum). 1..100 (up to 2.6 s), at least
    // 20 ms in effect; default 20 (about 0.5 s at 44.1 kHz).
    int32_t OutFlame;
    // Milliseconds the engine thread rests after each decode step while
    // playing in real time (0 never rests). 0..100; default 5.
    int32_t InSleep;
    // Milliseconds the engine thread rests after each output step while
    // playing in real time. 0..100; default 0.
    int32_t OutSleep;
};
static_assert(sizeof(Vbmp3Option) == 16);

// The values the option setters accept, field by field (inclusive). A window
// that edits the options checks against these before it sends a record.
struct Vbmp3OptionRange {
    int32_t min;
    int32_t max;
    constexpr bool contains(int64_t v) const { return v >= min && v <= max; }
};
inline constexpr Vbmp3OptionRange kSamplingRange{0, 2};
inline constexpr Vbmp3OptionRange kChannelRange{0, 1};
inline constexpr Vbmp3OptionRange kOutRateRange{1024, 1048576};
inline constexpr Vbmp3OptionRange kInFlameRange{1, 500};
inline constexpr Vbmp3OptionRange kOutFlameRange{1, 100};
inline constexpr Vbmp3OptionRange kSleepRange{0, 100};  // InSleep and OutSleep

// ---- Life cycle -----------------------------------------------------------
// Starts the engine and connects to the sound server; with no server reachable
// playback goes to a null output paced in real time (one line on stderr).
// Returns 0 only when the engine cannot work at all.
int32_t vbmp3_init();
// Stops playback, releases the file and the output. Always 1.
int32_t vbmp3_free();
// Engine version times 100.
int32_t vbmp3_getVersion();
// 1 when the output has a stream volume (vbmp3_setVolume works), else 0.
int32_t vbmp3_getWaveOutSupport();

// ---- Options --------------------------------------------------------------
// The setters return 0 (and change nothing) while playing or paused, or when
// a value is out of its documented range.
int32_t vbmp3_getDecodeOption(DecodeOption* option);
int32_t vbmp3_setDecodeOption(const DecodeOption* option);
int32_t vbmp3_getVbmp3Option(Vbmp3Option* option);
int32_t vbmp3_setVbmp3Option(const Vbmp3Option* option);
// 1: every later open scans all frames for the exact length and frame count
// (slower to open); 0: length from the VBR header or estimated from the bit
// rate, except that a file whose frames vary in bit rate and that has no VBR
// header is scanned anyway (an estimate would be far off). Refused while
// playing or paused.
int32_t vbmp3_setFrameReadFlag(int32_t allFrames);
// 1: seeks jump to a position estimated from the first frame (fast, may be off
// by a little in VBR files without a seek table); 0: seeks are sample exact.
// Taken at the next vbmp3_open, so it may be set at any time.
int32_t vbmp3_quickSeek(int32_t on);
// Window of the spectrum FFT: 0 rectangle, 1 Hann (default), 2 Hamming,
// 3 Blackman. Other values are refused.
int32_t vbmp3_setFftWindow(int32_t window);

// ---- Open -----------------------------------------------------------------
// Opens a file for playback, releasing the previous one. The low 16 bits of
// the result are 0 on failure; on success the record is filled. PCM WAVE
// files above 192 kHz (352.8, 384 kHz) play at half their rate (the record
// still tells their own rate; lengths and positions count their own samples).
int32_t vbmp3_open(const char* path, OpenInfo* info);
// Stops and releases the open file. 1 when a file was open, else 0.
int32_t vbmp3_close();
// File kind as bit values: -1 unreadable or not audio; 0 plain MPEG; 1 RIFF
// "RMP3" form; 2 RIFF WAVE carrying MPEG; 4 an ID3v2 tag in front of a plain
// MPEG stream; 8 a MacBinary header; 64 PCM WAVE. Bits combine.
int32_t vbmp3_getFileType(const char* path);
// Fills the MPEG information of the open file. 0 when no MPEG file is open
// (a PCM WAVE file gives 0 with the record's rate, size, frames and time set).
int32_t vbmp3_getMpegInfo(MpegInfo* info);
// Total samples (per channel, at the file's own rate) of the open file.
int32_t vbmp3_getTotalSamples();

// ---- Transport ------------------------------------------------------------
// Starts playback from the beginning (also after a natural end). 0 when no
// file is open.
int32_t vbmp3_play();
int32_t vbmp3_stop();
// Pause and resume. 0 when not playing (pause) or not paused (restart).
int32_t vbmp3_pause();
int32_t vbmp3_restart();
// Moves to a whole second of the file's time while playing or paused.
int32_t vbmp3_seek(int32_t sec);
// 0 stopped (also after the file ended by itself), 1 playing, 2 paused.
// *sec receives the audible position in whole seconds (may be null).
int32_t vbmp3_getState(int32_t* sec);
// How the latest play or decode run went (vbmp3_play, vbmp3_decodeWave,
// vbmp3_playDecodeWave; each start clears it). While a run goes on it tells
// the first fault so far; after it ended (state 0), why it ended early or
// what it could not do:
//   0  no fault (also before any run);
//   1  writing the WAVE file failed (disk full, I/O error); the file is not
//      kept, a decode run ends there, a run with sound plays on;
//   2  an output could not be opened: the WAVE file could not be created
//      (vbmp3_decodeWave refused at once, or its folder failed later), or no
//      sound output could be opened, not even the silent one;
//   3  the file could not be decoded (it became unreadable, or damage that
//      the decoder could not pass);
//   4  an internal fault (such as running out of memory) ended the run.
int32_t vbmp3_getLastError();
// Bit rate (kbit/s) of the frame playing now; for PCM the stream's rate.
int32_t vbmp3_getPlayBitRate();
// Frames played (MPEG frames; blocks of 1152 samples for PCM).
int32_t vbmp3_getPlayFlames();
// Samples played, per channel, at the file's own rate.
int32_t vbmp3_getPlaySamples();

// ---- Events ---------------------------------------------------------------
// Told to the player when a run (play, decode) ends without being asked to,
// so that it need not poll for the end of a track.
//
// The run ended by itself: its last sample was heard (the end of the track,
// or of vbmp3_fadeOut's ramp); for vbmp3_decodeWave, the file is complete.
constexpr int32_t kVbmp3EventEnded = 1;
// The run ended with a fault, or played to its end past one (such as a
// failed WAVE file while playing): vbmp3_getLastError says which.
constexpr int32_t kVbmp3EventFailed = 2;
typedef void (*Vbmp3EventCallback)(int32_t event, void* user);
// Sets the callback (a null callback clears it); `user` is handed back with
// each event. Once per run that ends by itself, after vbmp3_getState reads 0,
// the callback is called on the engine's worker thread, never on the
// caller's; not for a run ended by vbmp3_stop, vbmp3_close, a new run or
// vbmp3_free, nor for a failed open or a refused start. The callback must
// return quickly and must not call any vbmp3_* function itself (that may
// deadlock): it should post the event to the player's own thread. Once this
// call returns, the previous callback is not called any more. The callback
// stays set across vbmp3_free and vbmp3_init. Always 1.
int32_t vbmp3_setEventCallback(Vbmp3EventCallback callback, void* user);

// ---- Sound ----------------------------------------------------------------
// Output stream volume, 0..100 per channel (what the desktop mixer shows).
int32_t vbmp3_setVolume(int32_t left, int32_t right);
// The engine's own attenuation, 0..100 per channel.
int32_t vbmp3_setSoftVolume(int32_t left, int32_t right);
// Turntable pitch in per cent (rate, pitch and tempo together). Values are
// limited to 50..300; vbmp3_getPitch tells the pitch in force.
int32_t vbmp3_setPitch(int32_t percent);
int32_t vbmp3_getPitch();
// Speed step: plays at `step` (1..3) times the tempo with the pitch kept.
// `mode` must be 5 (time-stretch); other modes are refused.
int32_t vbmp3_setStepPitch(int32_t step, int32_t mode);
// Ten gains for the bands 60, 170, 310, 600, 1k, 3k, 6k, 12k, 14k, 16k Hz,
// each -128..128 meaning -12..+12 dB (values beyond are limited). A null
// pointer switches the equalizer off. Applied to what plays within the output
// buffer's latency; a limiter keeps boosted audio from clipping.
int32_t vbmp3_setEqualizer(const int32_t* gains10);
// Applies every sound setting to the playing audio at once (drops the audio
// already buffered with the old settings and refills from the position heard).
int32_t vbmp3_reload();
// Fade-in: each start of play (play, resume) ramps up over 2 s. 1 on, 0 off.
int32_t vbmp3_setFadeIn(int32_t on);
// Fade-out: the last 5 s of the file's time ramp down to silence. 1 on, 0 off.
int32_t vbmp3_setFadeOut(int32_t on);
// Ramps down now over 3 s of output time, then stops: the state turns 0 when
// the end of the ramp has been heard (what the output still held plays out,
// as at the natural end of a track).
int32_t vbmp3_fadeOut();

// ---- View data ------------------------------------------------------------
// Each fills 256 values per channel (left into a, right into b) from the audio
// that is audible now; all zero when stopped.
// Spectrum: 256 bands spaced evenly on a logarithmic scale from 20 Hz to
// 20 kHz. Band k covers
//     20 * 1000^(k/256) Hz  up to  20 * 1000^((k+1)/256) Hz,
// a factor of 1.027 (about 1/85 octave) each, nine bands to a third of an
// octave: 100 Hz falls in band 59, 440 Hz in band 114, 1 kHz in band 144 (at
// its top edge), 5 kHz in band 204, 10 kHz in band 230. Each band shows the
// strongest component of a 2048-point windowed FFT within it; a band
// narrower than one component (below about 800 Hz at a 44.1 kHz output)
// shows the component nearest its centre, so neighbouring low bands may
// repeat a value. Bands above half the output rate are 0. Levels: 110 is a
// full-scale sine and each step is 1 dB (so 40 is 70 dB below full scale);
// never below 0.
int32_t vbmp3_getSpectrum(int32_t* a, int32_t* b);
// Wave: the 256 latest audible samples, -100..100 (full scale = 100).
int32_t vbmp3_getWave(int32_t* a, int32_t* b);

// ---- Decode ---------------------------------------------------------------
// Writes the open file to a 16-bit PCM WAVE file at its own rate and channels
// exactly as decoded (no equalizer, volume, pitch or speed), in the
// background and without sound. While it works the state is 1 and the
// position advances; at the end the state is 0. The file is written under a
// temporary name in the same folder and renamed when done; vbmp3_stop ends it
// early and leaves a valid, shorter WAVE file.
int32_t vbmp3_decodeWave(const char* outPath);
// The same while the music plays (through the sound settings in force); a
// file above 192 kHz is written at the rate it plays (half its own).
int32_t vbmp3_playDecodeWave(const char* outPath);

// ---- Encode ---------------------------------------------------------------
// Filled by vbmp3_encodeOpen: five int32_t.
struct EncodeOpenInfo {
    int32_t channels;       // 2 = stereo, 1 = mono
    int32_t bitsPerSample;  // of the source samples (32 for float)
    int32_t samplingRate;   // Hz
    int32_t frames;         // samples per channel (capped at INT32_MAX)
    int32_t reserved;       // 0
};
static_assert(sizeof(EncodeOpenInfo) == 20);

// Opens a PCM WAVE file (1 or 2 channels, 8..48 kHz, any PCM or float
// format) for encoding to MP3 and fills the record; 0 when it cannot be
// encoded. Encoding runs apart from playback: the player may keep its file.
int32_t vbmp3_encodeOpen(const char* wavePath, EncodeOpenInfo* info);
// Starts encoding the opened file into `mp3Path` on the encoder's own thread
// (LAME, constant bit rate, the LAME tag in the first frame for the exact
// length). The MP3 is written under a temporary name in the same folder and
// renamed when complete, replacing a file of that name only then: callers
// ask the user before they name an existing file. 0 at once when nothing is
// open or `mp3Path` names the source itself.
int32_t vbmp3_encodeStart(const char* mp3Path);
// Ends the encoding; nothing is left of the MP3 (a file of that name that
// existed stays as it was). Returns when the encoder has stopped. Always 1.
int32_t vbmp3_encodeStop();
// Fills the bytes of the source read and of MP3 written so far (either may
// be null). Returns 1 while encoding; 0 when the MP3 is complete and in
// place (also before any encoding); 2 after vbmp3_encodeStop; -1 when it
// failed (vbmp3_getEncodeError says why).
int32_t vbmp3_getEncodeState(int32_t* readBytes, int32_t* writtenBytes);
// Why the latest encoding failed: 0 no fault; 1 writing failed (disk full,
// I/O error); 2 the MP3 could not be created in its folder; 3 the source
// could not be read; 4 an internal fault; 5 the MP3 would replace the source.
int32_t vbmp3_getEncodeError();
// Bit rate of later encodings in kbit/s: one of LAME's rates from 32 to 320
// (128 at start). 0 for a rate it does not have.
int32_t vbmp3_setEncodeBitRate(int32_t kbps);

// ---- Container conversions ------------------------------------------------
// Each writes `target` from `source` (the two may be the same file: it is
// then replaced whole, once the result is complete). The result goes to a
// temporary file in the target's folder and is renamed into place when
// complete; the source is only read. The ID3v1 tag and the RIFF LIST/INFO
// chunk are mapped onto each other; an ID3v2 tag travels in an "id3 "
// chunk. 1 on success; 0 on failure (vbmp3_getConvertError says why) with
// no file written.
// A standard MP3 file into a RIFF "RMP3" file whose data is the MP3 file.
int32_t vbmp3_changeRmp(const char* source, const char* target);
// A standard MPEG file into a RIFF WAVE file (format 0x55 for Layer 3, 0x50
// for Layers 1 and 2) whose data is the MPEG frames.
int32_t vbmp3_changeWav(const char* source, const char* target);
// A RIFF MP3 or RIFF WAVE MPEG file back into a standard MPEG file.
int32_t vbmp3_changeMp3(const char* source, const char* target);
// Replaces the file at `path` by its MacBinary data fork. 0 when the file has
// no MacBinary header or could not be rewritten.
int32_t vbmp3_cutMacBinary(const char* path);
// Why the latest container conversion or MacBinary cut failed: 0 no fault;
// 1 writing failed; 2 the target could not be created in its folder; 3 the
// source could not be read; 6 the source is not a file of the kind the call
// takes.
int32_t vbmp3_getConvertError();

// ---- Tags -----------------------------------------------------------------
// The ID3 tag of a plain MPEG file (not RIFF, not MacBinary). Texts are UTF-8,
// NUL-padded; a text longer than its field is cut at a character boundary.
struct TagInfoRecord {
    char title[128];
    char artist[128];
    char album[128];
    char year[5];
    char comment[128];
    char alignment[3];
    int32_t genre;  // ID3v1 genre number 0..255 (255 none); -1 on write means none
    char genreName[128];
};
static_assert(sizeof(TagInfoRecord) == 652);
static_assert(offsetof(TagInfoRecord, year) == 384 && offsetof(TagInfoRecord, comment) == 389);
static_assert(offsetof(TagInfoRecord, genre) == 520 && offsetof(TagInfoRecord, genreName) == 524);

// The "SI" fields (RIFF LIST INFO) of a RIFF file, 17 texts of 512 bytes
// (UTF-8, NUL-padded). Index: 0 INAM title, 1 IART artist, 2 IPRD album,
// 3 ICMT comment, 4 ICRD date, 5 IGNR genre, 6 ICOP copyright, 7 IENG,
// 8 ISRC source, 9 ISFT software, 10 IKEY keywords, 11 ITCH technician,
// 12 ISBJ, 13 ISRF, 14 IMED, 15 ICMS, 16 ILNG.
struct ListInfoRecord {
    char text[17][512];
};
static_assert(sizeof(ListInfoRecord) == 8704);

// How the latest tag write went (vbmp3_setTagInfo, vbmp3_setListInfoExVB,
// vbmp3_cutID3v2): one of these.
enum Vbmp3TagFault : int32_t {
    kTagFaultNone = 0,
    kTagFaultUnreadable = 1,       // missing, unreadable, or not a file of the call's kind
    kTagFaultReadOnly = 2,         // the file or its folder may not be written
    kTagFaultWrite = 3,            // writing the new file failed (disk full, I/O error)
    kTagFaultUnrepresentable = 4,  // a text has a character that code page 932 lacks
    kTagFaultDamaged = 5,          // the file's structure is broken; nothing written
};

// Every write below replaces the file through a copy in its folder, written,
// fsynced and renamed over it: after a failure, a crash or a kill at any
// moment the file is the old one or the new one, with its permissions. A
// read-only file is refused, not replaced.
//
// The ID3 tag of the open file. The ID3v1 tag (CP932 texts) when the file has
// one; otherwise its ID3v2 tag, else its APE tag. Low 16 bits 0: no tag (or
// no plain MPEG file open).
int32_t vbmp3_getTagInfo(TagInfoRecord* tag);
// The same for the file at `path`.
int32_t vbmp3_getFileTagInfo(const char* path, TagInfoRecord* tag);
// Writes title, artist, album, year, comment and genre number as the file's
// ID3v1 tag in CP932 (an ID3v1.1 track number and a Lyrics3 block before the
// tag stay), and into its ID3v2 tag when it has one (written as v2.3). The
// two flags must be 1. A text CP932 cannot hold is refused (fault 4; the
// field is told by vbmp3_getTagFault), never written as "?".
int32_t vbmp3_setTagInfo(const char* path, const TagInfoRecord* tag, int32_t v1, int32_t v2);
// Fills genreName from genre (empty for numbers without a name).
int32_t vbmp3_getGenre(TagInfoRecord* tag);
// The SI fields of a RIFF file (RIFF MPEG or WAVE). Succeeds with empty texts
// when the file has none.
int32_t vbmp3_getListInfoExVB(const char* path, ListInfoRecord* info);
// Replaces the SI fields: empty texts are removed, INFO fields outside the
// table are kept, other chunks and bytes after the RIFF form stay as they are.
int32_t vbmp3_setListInfoExVB(const char* path, const ListInfoRecord* info);
// Removes the ID3v2 tag(s) in front of a plain MPEG file.
int32_t vbmp3_cutID3v2(const char* path);
// The fault of the latest write (Vbmp3TagFault); *field (may be null)
// receives the record field of fault 4: 0 title, 1 artist, 2 album, 3 year,
// 4 comment; else -1.
int32_t vbmp3_getTagFault(int32_t* field);

// ---- Lyrics ---------------------------------------------------------------
// The engine keeps one set of loaded lyrics: a table of entries, one entry
// per karaoke syllable (or per line without word tags). Entry 0 is a fixed
// empty entry at time 0 so that index 0 can mean "no current entry"; the
// lyrics begin at entry 1. Every load replaces the whole table.
//
// Lyrics text files are LRC: line time tags "[mm:ss.xx]" (also "[mm:ss]" and
// "[mm:ss.xxx]"; several on one line; lines in any order), word time tags
// "<mm:ss.xx>" inside a line (karaoke syllables, absolute times), information
// tags "[ar:]", "[ti:]", "[al:]", "[by:]", "[re:]", "[offset:]", "[length:]"
// and at-mark lines "@Key=value" naming the fields of AtTagRecord. A file
// that is not valid UTF-8 is read as code page 932. Files above 16 MiB and
// more than 1,000,000 entries are refused (the table stays empty).
//
// Times: entries carry milliseconds of the file's own time, after the
// "[offset:]" correction (a positive offset shows the lyrics earlier), so
// they stay true at any pitch or speed. Two clocks exist: the engine clock
// (samples heard / rate, "VBMP3時間") and the Winamp clock, which counts MPEG
// frames of whole milliseconds (1152 samples at 44.1 kHz count 26 ms, not
// 26.12), as players of that family timed lyrics. vbmp3_setLyricsTime picks
// the clock the lyrics are matched against; vbmp3_convTimeN2W/W2N rescale
// the loaded times from one clock to the other.

// One lyrics entry, handed to the callback of vbmp3_getCallbackLyricsData.
struct LyricsEntryRecord {
    int32_t index;    // table index (0 is the fixed empty entry)
    int32_t time;     // start, ms in the clock the lyrics use
    int32_t line;     // display line, 0-based
    int32_t newLine;  // 1 when the entry begins its display line
    int32_t reserved;
    int32_t hasText;  // non-zero when text holds the entry's text
    char text[128];   // UTF-8, NUL-padded; a longer line spans several entries
};
static_assert(sizeof(LyricsEntryRecord) == 152);

// Filled by vbmp3_getLyrics2 for the current play position.
struct LyricsPosRecord {
    int32_t segmentStart;   // ms, the clock the lyrics use
    int32_t point;          // the current entry (as vbmp3_getLyricsPoint)
    int32_t line;           // its display line
    int32_t segmentLength;  // ms; 0 = no karaoke segment running
    char text[8][128];      // 3: the current line up to the segment, 4: up to its end
                            // 0: the whole current line; others empty. UTF-8.
};
static_assert(sizeof(LyricsPosRecord) == 1040);

#pragma pack(push, 4)
// Filled by vbmp3_getAtTagData from the loaded lyrics' information tags.
struct AtTagRecord {
    char artist[1024];
    char title[1024];
    char album[1024];
    char bgFile[1024];
    char bgFolder[1024];
    double timeRatio;  // 1.0 unless the lyrics say otherwise
    int32_t offsetMs;
    int32_t silenceMs;
    char taggingBy[1024];
    char editedBy[1024];
    int32_t silenceFrames;
    int32_t totalFrames;
    int32_t totalSec;
    char timeType[1024];  // "VBMP3" or "Winamp": the clock in use
};
#pragma pack(pop)
static_assert(sizeof(AtTagRecord) == 8220);

// The fields of a file's Lyrics3 v2 block other than the three long ones.
struct Lyrics3InfoRecord {
    char lyrField;  // '1' when the LYR field is used, else '0'
    char timeTag;   // '1' when the lyrics carry time stamps, else '0'
    char aut[250];  // lyricist / composer, UTF-8, NUL-padded (all 250 may be used)
    char eal[250];  // extended album
    char ear[250];  // extended artist
    char ett[250];  // extended track title
};
static_assert(sizeof(Lyrics3InfoRecord) == 1002);
// Size of each of the three long-field buffers (LYR, INF, IMG), NUL included.
inline constexpr int32_t kLyrics3BufferSize = 60000;

typedef void (*Vbmp3LyricsCallback)(const LyricsEntryRecord* entry, void* user);

// Loads the lyrics of a text file. 1 when the file was read (it may hold no
// lyrics), 0 when it is missing, unreadable or refused; the table is emptied
// first either way.
int32_t vbmp3_setLyricsFile(const char* path);
// Loads the lyrics of the open file's Lyrics3 block (v2, or v1). 1 when a
// block with lyrics was read; 0 otherwise, with an empty table.
int32_t vbmp3_readLyrics3Data();
// 2 the loaded lyrics carry word (karaoke) tags, 1 line time tags, 0 none.
int32_t vbmp3_checkTimeTag();
// 1: word tags make karaoke syllables (default); 0: they are dropped and each
// line is one entry. Rebuilds the table at once.
int32_t vbmp3_setKaraokeUse(int32_t on);
// 1: the engine clock (default); 0: the Winamp clock.
int32_t vbmp3_setLyricsTime(int32_t engineClock);
// Fills `pos` for the current position. Low 16 bits non-zero when lyrics
// with at least one entry are loaded.
int32_t vbmp3_getLyrics2(LyricsPosRecord* pos);
// Index of the current entry: the last timed entry whose time has been
// reached; 0 before the first, when nothing is loaded, or when the lyrics
// have no time tags.
int32_t vbmp3_getLyricsPoint();
// Calls `callback` once per table entry, index 0 upward, before it returns.
// The number of entries delivered.
int32_t vbmp3_getCallbackLyricsData(Vbmp3LyricsCallback callback, void* user);
int32_t vbmp3_getAtTagData(AtTagRecord* tag);
// Writes the loaded lyrics as LRC text to `path` (write to a temporary file,
// then rename). Refuses (0) when `path` already exists or nothing is loaded:
// a caller that means to replace a file asks its user and removes it first.
int32_t vbmp3_outLyricsFile(const char* path);
// 1: lines without a time tag are entries (default); 0: they are left out.
// Rebuilds the table at once.
int32_t vbmp3_setNotTagLyricsLine(int32_t on);
// Rescale the loaded times from the engine clock to the Winamp clock and
// back (by the open file's frame length; 1152 samples at 44.1 kHz when none
// is open). 0 when nothing is loaded.
int32_t vbmp3_convTimeN2W();
int32_t vbmp3_convTimeW2N();
// The play position in ms in the clock the lyrics use (0 when stopped), and
// the open file's length in whole seconds of that clock.
int32_t vbmp3_getWinampPlayMs();
int32_t vbmp3_getWinampTotalSec();

// Lyrics3 v2 blocks of any file (not only the open one). Writes replace the
// file through a temporary file in its folder (synced, then renamed, keeping
// the permissions); a failure leaves the file as it was. A block is written
// just before an ID3v1 tag, which is kept byte for byte.
//
// Reads the block: 1 when one was read (the buffers hold up to 59999 bytes
// of each long field, cut on a character boundary), 0 when there is none
// (everything emptied). Any pointer may be null except path.
int32_t vbmp3_getFileLyrics3InfoVB(const char* path, Lyrics3InfoRecord* info, char* lyr, char* inf, char* img);
// Writes a block from the record and the three NUL-ended buffers (each read
// up to kLyrics3BufferSize bytes), replacing any Lyrics3 block. 0 on failure.
int32_t vbmp3_setFileLyrics3InfoVB(const char* path, const Lyrics3InfoRecord* info, const char* lyr, const char* inf,
                                   const char* img);
// Stores the loaded lyrics (with "[mm:ss]" stamps when timed) as the LYR
// field of the file's block, keeping its other fields. 0 when nothing is
// loaded or the write fails.
int32_t vbmp3_setReadLyrics3Info(const char* path);
// Removes the file's Lyrics3 block (v2 or v1). 1 when the file holds none
// afterwards (also when it held none), 0 on failure.
int32_t vbmp3_delFileLyrics3Info(const char* path);
