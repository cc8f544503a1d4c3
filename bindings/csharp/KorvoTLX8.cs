// KorvoTLX8 for C#: the twelve functions of tlx8.h by P/Invoke, and Reader,
// an open reader that closes itself. Add this file to your project; the
// native library is KorvoTLX8.dll on Windows (32-bit: the project's platform
// target must be x86) and libKorvoTLX8.so on Linux.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Text;

namespace KorvoTLX8
{
    /// <summary>The library's result codes (tlx8.h).</summary>
    public enum ResultCode
    {
        Ok = 0,
        Failed = 1,
        NoDevice = 2,
        AccessDenied = 4,
        InvalidArgument = 5,
        BufferTooSmall = 7,
        TooManyOpen = 8,
        Timeout = 10,
        WriteFailed = 11,
        ReadFailed = 12,
    }

    /// <summary>The twelve functions of tlx8.h, as the library exports them.</summary>
    /// <remarks>
    /// CallingConvention.Winapi is the platform's own: StdCall on Windows,
    /// which is the 32-bit DLL's __stdcall (TLX8_CALL) and on 64-bit Windows
    /// the one convention there is; Cdecl on Linux, whose build declares the
    /// functions without a convention of their own. Texts are single-byte
    /// characters, so they cross as byte arrays: text buffers of
    /// TextLimit bytes, zeroed, which is what the library wants them to hold.
    /// </remarks>
    public static class NativeMethods
    {
        public const string Library = "KorvoTLX8";
        public const int ReportSize = 64;
        public const int TextLimit = 127;
        public const int PortTextSize = 10;
        public const int DeviceTypeUsbHid = 3;

        const CallingConvention Convention = CallingConvention.Winapi;

        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8LibVer(byte[] text, uint capacity);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8GetDeviceCount(out int count, ushort modelId);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8GetSerialNumber(int deviceIndex, ushort modelId, byte[] text);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8GetDescriptionByIndex(int deviceIndex, ushort modelId, byte[] text);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8GetIndex(byte[] serialNumber, out int deviceIndex);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8GetDescriptionBySerialNumber(byte[] serialNumber, byte[] text);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8GetPort(byte[] serialNumber, byte[] portText);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8GetDeviceType(byte[] serialNumber, out int deviceType);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8Open(out uint openFirst, uint openLast);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8Close(uint device);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8Write(uint device, byte[] data, uint length, out int written, uint ioLast);
        [DllImport(Library, CallingConvention = Convention, ExactSpelling = true)]
        public static extern int tlx8Read(uint device, [Out] byte[] data, uint length, out int received, uint ioLast);
    }

    /// <summary>A call of the library failed.</summary>
    public sealed class Tlx8Exception : Exception
    {
        public Tlx8Exception(int code, string function)
            : base(function + ": " + Results.Text(code) + " (" + (Results.Name(code) ?? code.ToString()) + ")")
        {
            Code = (ResultCode)code;
            Function = function;
        }

        /// <summary>The result code; a value outside ResultCode for a code the library does not document.</summary>
        public ResultCode Code { get; private set; }
        public string Function { get; private set; }
        public string Text { get { return Results.Text((int)Code); } }
    }

    /// <summary>Names and texts of the result codes, those of tlx8_result_text.h.</summary>
    public static class Results
    {
        /// <summary>The macro name in tlx8.h; null for a value that is no result code.</summary>
        public static string Name(int code)
        {
            switch (code)
            {
                case 0: return "TLX8_OK";
                case 1: return "TLX8_ERR_FAILED";
                case 2: return "TLX8_ERR_NO_DEVICE";
                case 4: return "TLX8_ERR_ACCESS_DENIED";
                case 5: return "TLX8_ERR_INVALID_ARGUMENT";
                case 7: return "TLX8_ERR_BUFFER_TOO_SMALL";
                case 8: return "TLX8_ERR_TOO_MANY_OPEN";
                case 10: return "TLX8_ERR_TIMEOUT";
                case 11: return "TLX8_ERR_WRITE_FAILED";
                case 12: return "TLX8_ERR_READ_FAILED";
                default: return null;
            }
        }

        /// <summary>What a result code means, in one line.</summary>
        public static string Text(int code)
        {
            switch (code)
            {
                case 0: return "success";
                case 1: return "the operation failed, or the reply held no frame";
                case 2: return "no reader found (none attached, or it was unplugged)";
                case 4: return "access to the reader was denied";
                case 5: return "the library refused an argument";
                case 7: return "a text from the reader was too long";
                case 8: return "too many readers are open";
                case 10: return "the reader did not answer in time";
                case 11: return "the report could not be written to the reader";
                case 12: return "the reply could not be read from the reader";
                default: return "unknown result code";
            }
        }

        internal static void Check(int code, string function)
        {
            if (code != 0) throw new Tlx8Exception(code, function);
        }
    }

    /// <summary>One attached reader.</summary>
    public struct ReaderInfo
    {
        public int Index;
        public string SerialNumber;
        public string Product;
    }

    /// <summary>An open reader; Dispose (or a using block) closes it. It holds
    /// the value tlx8Open() stored, nothing more.</summary>
    public sealed class Reader : IDisposable
    {
        static readonly Encoding SingleByte = Encoding.GetEncoding("iso-8859-1");
        uint device;
        bool open;

        Reader(uint device)
        {
            this.device = device;
            open = true;
        }

        ~Reader()
        {
            if (open) NativeMethods.tlx8Close(device);
        }

        /// <summary>The attached readers with USB product id modelId (0: every reader), by index.</summary>
        public static IList<ReaderInfo> List(ushort modelId = 0)
        {
            var readers = new List<ReaderInfo>();
            int count;
            int result = NativeMethods.tlx8GetDeviceCount(out count, modelId);
            if (result == (int)ResultCode.NoDevice) return readers;
            Results.Check(result, "tlx8GetDeviceCount");
            for (int index = 0; index < count; ++index)
            {
                byte[] serial = new byte[NativeMethods.TextLimit];
                byte[] product = new byte[NativeMethods.TextLimit];
                Results.Check(NativeMethods.tlx8GetSerialNumber(index, modelId, serial), "tlx8GetSerialNumber");
                Results.Check(NativeMethods.tlx8GetDescriptionByIndex(index, modelId, product), "tlx8GetDescriptionByIndex");
                readers.Add(new ReaderInfo { Index = index, SerialNumber = FromText(serial), Product = FromText(product) });
            }
            return readers;
        }

        /// <summary>The index of the reader with a serial number.</summary>
        public static int Find(string serialNumber)
        {
            int index;
            Results.Check(NativeMethods.tlx8GetIndex(ToText(serialNumber), out index), "tlx8GetIndex");
            return index;
        }

        /// <summary>The library's name and file version.</summary>
        public static string LibraryVersion()
        {
            byte[] text = new byte[NativeMethods.TextLimit];
            Results.Check(NativeMethods.tlx8LibVer(text, (uint)text.Length), "tlx8LibVer");
            return FromText(text);
        }

        /// <summary>Opens the reader at an index among all attached readers.</summary>
        public static Reader Open(int index)
        {
            if (index < 0) throw new Tlx8Exception((int)ResultCode.NoDevice, "tlx8Open");
            uint device;
            Results.Check(NativeMethods.tlx8Open(out device, (uint)index), "tlx8Open");
            return new Reader(device);
        }

        /// <summary>Looks the reader up by serial number and opens it.</summary>
        public static Reader OpenSerial(string serialNumber)
        {
            return Open(Find(serialNumber));
        }

        /// <summary>The value tlx8Open() stored, for the C interface.</summary>
        public uint Device { get { CheckOpen(); return device; } }

        /// <summary>Sends up to 64 bytes as one report, padded with zeros.</summary>
        public void Write(byte[] data, uint timeoutMs = 1000)
        {
            CheckOpen();
            if (data == null) throw new ArgumentNullException("data");
            if (data.Length > NativeMethods.ReportSize)
                throw new Tlx8Exception((int)ResultCode.InvalidArgument, "tlx8Write");
            int written;
            Results.Check(NativeMethods.tlx8Write(device, data, (uint)data.Length, out written, timeoutMs), "tlx8Write");
        }

        /// <summary>Reads one report and gives the frame it carries.</summary>
        public byte[] Read(uint timeoutMs = 1000)
        {
            CheckOpen();
            byte[] report = new byte[NativeMethods.ReportSize];
            int received;
            Results.Check(NativeMethods.tlx8Read(device, report, (uint)report.Length, out received, timeoutMs), "tlx8Read");
            byte[] frame = new byte[Math.Max(0, Math.Min(received, report.Length))];
            Array.Copy(report, frame, frame.Length);
            return frame;
        }

        /// <summary>Closes the reader; a second call does nothing.</summary>
        public void Dispose()
        {
            if (!open) return;
            open = false;
            GC.SuppressFinalize(this);
            Results.Check(NativeMethods.tlx8Close(device), "tlx8Close");
        }

        void CheckOpen()
        {
            if (!open) throw new Tlx8Exception((int)ResultCode.NoDevice, "the reader is closed");
        }

        static byte[] ToText(string text)
        {
            if (text == null) throw new ArgumentNullException("text");
            byte[] bytes = SingleByte.GetBytes(text);
            if (bytes.Length >= NativeMethods.TextLimit || Array.IndexOf(bytes, (byte)0) >= 0 ||
                SingleByte.GetString(bytes) != text)
                throw new Tlx8Exception((int)ResultCode.InvalidArgument, "text argument");
            byte[] terminated = new byte[bytes.Length + 1];
            bytes.CopyTo(terminated, 0);
            return terminated;
        }

        static string FromText(byte[] text)
        {
            int end = Array.IndexOf(text, (byte)0);
            return SingleByte.GetString(text, 0, end < 0 ? text.Length : end);
        }
    }
}
